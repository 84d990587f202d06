// bare_window.cpp - the reference the tool's start-up is measured against:
// the least an SDL2 + SDL_ttf program does to show the menu's green "終了"
// label where the tool draws it, in a 640x480 window titled "Velkart736",
// in the tool's face and size. It runs until SIGTERM. Like the tool it draws
// into X's own memory rather than through OpenGL, and skips the compose
// table it reads no typed text with, so the two differ only by the tool's
// own work.
// Usage: bare_window FONT_FILE [FACE_INDEX]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_window FONT_FILE [FACE_INDEX]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex(argv[1], 16, argc > 2 ? std::atol(argv[2]) : 0);
    SDL_Window* window = SDL_CreateWindow("Velkart736", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!font || !screen) return 1;
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    SDL_Surface* label = TTF_RenderUTF8_Solid(font, "終了", SDL_Color{0, 200, 0, 255});
    if (!label) return 1;
    SDL_Rect at = {240, 20, 0, 0};
    SDL_FillRect(screen, nullptr, 0);
    SDL_BlitSurface(label, nullptr, screen, &at);
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    SDL_FreeSurface(label);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
