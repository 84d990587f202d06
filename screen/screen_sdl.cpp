// screen_sdl.cpp - the screen layer on Linux: SDL2 for the window and input,
// SDL2_ttf + fontconfig for the Japanese gothic face, iconv for Shift-JIS.
//   Initialize/Shutdown   one copy per user (flock), X11 or Wayland only
//   PumpMessages          close requests ignored; SIGTERM/SIGINT end the loop
//   drawing               software back buffer blitted to the window surface
//   text                  CP932 -> UTF-32 per character, Solid glyphs cached,
//                         8/16-pixel cells (6/12 for the 12-pixel font)
//   input                 presses latched per pump, so short clicks count
#include "screen/screen.h"
#include "screen/screen_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

struct SdlFont {
    TTF_Font* face;
    int size;  // full-width cell; half-width cells are half of it
};

static SDL_Window* window = nullptr;
static SDL_Surface* backBuffer = nullptr;
static std::vector<SdlFont> fonts;  // index = handle; 0 is the default font
static std::unordered_map<std::uint64_t, SDL_Surface*> glyphCache;
static std::string fontFile;
static long fontIndex = 0;
static iconv_t sjisToUtf32 = reinterpret_cast<iconv_t>(-1);
static int lockFd = -1;
static int quitReceived = 0;
static int active = 0, minimized = 0;
static int mouseX = 0, mouseY = 0;
static int buttonsHeld = 0, buttonsPressed = 0;  // pressed: went down since the last pump
static std::vector<int> keysHeld;
static int keyPressed = 0;

std::uint64_t screen_Milliseconds() { return SDL_GetTicks64(); }

// Sleeps at least `ms`; on an idle window up to kIdleSleepMs, unless the
// display server sends something first (input, focus, exposure) or a signal
// arrives. A plain 1 ms sleep per menu pass wakes the process a thousand
// times a second for nothing; the timed waits go by the clock, not by sleeps.
constexpr int kIdleSleepMs = 10;
static int displayFd = -1;

void SleepMilliseconds(int ms) {
    if (ms < 0) ms = 0;
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(ms);
    if (displayFd >= 0 && ms < kIdleSleepMs) {
        pollfd wake = {displayFd, POLLIN, 0};
        poll(&wake, 1, kIdleSleepMs);
    }
    const Uint64 now = SDL_GetTicks64();
    if (now < until) SDL_Delay(static_cast<Uint32>(until - now));
}

// One copy per user and title: the lock lives as long as the process, even
// through a crash, because the OS drops it with the descriptor.
static int sdl_TakeLock(const char* title) {
    std::string name;
    for (const char* p = title; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        name += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
    }
    std::string path;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir && *runtimeDir && access(runtimeDir, W_OK) == 0) {
        path = std::string(runtimeDir) + "/" + name + ".lock";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-" +
               std::to_string(getuid()) + ".lock";
    }
    lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) return 0;  // nowhere to keep a lock: let this copy run
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        lockFd = -1;
        return -1;
    }
    return 0;
}

// fontconfig's plain "MS Gothic" match can be a face without kanji, so ask
// for Japanese and check the face holds what the menus draw.
static int sdl_FindJapaneseFace() {
    if (!FcInit()) return -1;
    const char* patterns[] = {"MS Gothic:lang=ja:spacing=dual", "monospace:lang=ja"};
    for (const char* text : patterns) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text));
        if (!pattern) continue;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                  FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                  FcCharSetHasChar(charset, 0x7D42) && FcCharSetHasChar(charset, 0x2026);
        if (ok) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            fontFile = reinterpret_cast<const char*>(file);
            fontIndex = index;
        }
        FcPatternDestroy(match);
        if (ok) return 0;
    }
    std::fprintf(stderr, "velkart736: no Japanese gothic font found (Debian: fonts-ipafont-gothic)\n");
    return -1;
}

static int sdl_OpenFont(int size) {
    TTF_Font* face = TTF_OpenFontIndex(fontFile.c_str(), size, fontIndex);
    if (!face) return -1;
    TTF_SetFontStyle(face, TTF_STYLE_BOLD);  // weight 600: the kit's thickness 6
    TTF_SetFontHinting(face, TTF_HINTING_MONO);
    fonts.push_back({face, size});
    return static_cast<int>(fonts.size()) - 1;
}

// True when the video driver shows windows to a person. SDL would otherwise
// fall back to its offscreen driver; a driver named in SDL_VIDEODRIVER is
// the caller's choice and honoured.
static bool sdl_HasDisplay() {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && *named) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

int Initialize() {
    const ScreenSettings& s = screen_Settings();
    if (window) return -1;
    if (sdl_TakeLock(s.title) != 0) return -1;

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    setenv("SDL_VIDEO_X11_WMCLASS", s.title, 1);  // the title names the window class; SDL reads only the environment here
    if (!s.userCloseEnabled)  // the environment must not switch the close box back on
        SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);

    // The tool reads no typed text, so it needs no compose table; parsing
    // the locale's one is two thirds of SDL's start-up under X11.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "velkart736: cannot open a display: %s\n", SDL_GetError());
        Shutdown();
        return -1;
    }
    if (!sdl_HasDisplay()) {
        std::fprintf(stderr, "velkart736: no display (DISPLAY is not set)\n");
        Shutdown();
        return -1;
    }
    sjisToUtf32 = iconv_open("UTF-32LE", "CP932");
    if (sjisToUtf32 == reinterpret_cast<iconv_t>(-1) || TTF_Init() != 0 ||
        sdl_FindJapaneseFace() != 0 || sdl_OpenFont(16) != 0) {
        Shutdown();
        return -1;
    }
    window = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth, kScreenHeight, SDL_WINDOW_SHOWN);
    backBuffer = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888);
    if (!window || !backBuffer || !SDL_GetWindowSurface(window)) {
        Shutdown();
        return -1;
    }
    SDL_FillRect(backBuffer, nullptr, MakeColor(0, 0, 0));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        displayFd = ConnectionNumber(info.info.x11.display);
    active = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
    return 0;
}

int Shutdown() {
    for (auto& entry : glyphCache) SDL_FreeSurface(entry.second);
    glyphCache.clear();
    for (SdlFont& font : fonts) TTF_CloseFont(font.face);
    fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
    if (sjisToUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(sjisToUtf32);
    sjisToUtf32 = reinterpret_cast<iconv_t>(-1);
    if (backBuffer) SDL_FreeSurface(backBuffer);
    backBuffer = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    displayFd = -1;
    SDL_Quit();
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
    return 0;
}

static void sdl_HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:  // SIGTERM or SIGINT: SDL turns them into this
        quitReceived = 1;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: active = 1; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: active = 0; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized = 1; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: minimized = 0; break;
        case SDL_WINDOWEVENT_EXPOSED: SDL_UpdateWindowSurface(window); break;
        case SDL_WINDOWEVENT_LEAVE: break;  // keep the last position, as the kit does
        default: break;  // the close request is ignored: the user cannot close the tool
        }
        break;
    case SDL_MOUSEMOTION:
        mouseX = e.motion.x;
        mouseY = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int bit = e.button.button == SDL_BUTTON_LEFT    ? kMouseLeft
                  : e.button.button == SDL_BUTTON_RIGHT ? kMouseRight
                  : e.button.button == SDL_BUTTON_MIDDLE ? kMouseMiddle : 0;
        mouseX = e.button.x;
        mouseY = e.button.y;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            buttonsHeld |= bit;
            buttonsPressed |= bit;
        } else {
            buttonsHeld &= ~bit;
        }
        break;
    }
    case SDL_KEYDOWN:
        if (!e.key.repeat) {
            int code = e.key.keysym.scancode ? static_cast<int>(e.key.keysym.scancode) : SDL_NUM_SCANCODES;
            keysHeld.push_back(code);
            if (!keyPressed) keyPressed = code;
        }
        break;
    case SDL_KEYUP:
        std::erase(keysHeld, e.key.keysym.scancode ? static_cast<int>(e.key.keysym.scancode) : SDL_NUM_SCANCODES);
        break;
    default:
        break;
    }
}

int PumpMessages() {
    if (!window) return -1;
    buttonsPressed = 0;
    keyPressed = 0;
    // One pump, then drain: SDL_PollEvent would ask the X server again for
    // every event, which is most of the idle menu's cost.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdl_HandleEvent(e);
    return quitReceived ? -1 : 0;
}

int SelectBackBuffer(int screen) { return screen == kBackBuffer ? 0 : -1; }

int Present() {
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || SDL_BlitSurface(backBuffer, nullptr, target, nullptr) != 0) return -1;
    return SDL_UpdateWindowSurface(window) == 0 ? 0 : -1;
}

int SetCursorVisible(int visible) {
    return SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0 ? -1 : 0;
}

int ClearScreen(const void* area) {
    if (area || !backBuffer) return -1;
    return SDL_FillRect(backBuffer, nullptr, MakeColor(0, 0, 0)) == 0 ? 0 : -1;
}

int FillBox(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    if (!backBuffer) return -1;
    if (filled) {
        SDL_Rect r = {x1, y1, x2 - x1, y2 - y1};
        return SDL_FillRect(backBuffer, &r, color) == 0 ? 0 : -1;
    }
    SDL_Rect edges[4] = {{x1, y1, x2 - x1, 1}, {x1, y2 - 1, x2 - x1, 1},
                         {x1, y1, 1, y2 - y1}, {x2 - 1, y1, 1, y2 - y1}};
    return SDL_FillRects(backBuffer, edges, 4, color) == 0 ? 0 : -1;
}

// A rendered glyph in the font's palette: index 0 is the transparent key,
// the ink's colour is set just before each blit.
static SDL_Surface* sdl_Glyph(int font, Uint32 codepoint) {
    std::uint64_t key = static_cast<std::uint64_t>(font) << 32 | codepoint;
    auto found = glyphCache.find(key);
    if (found != glyphCache.end()) return found->second;
    SDL_Surface* glyph = TTF_RenderGlyph32_Solid(fonts[static_cast<size_t>(font)].face, codepoint,
                                                 SDL_Color{255, 255, 255, 255});
    glyphCache.emplace(key, glyph);
    return glyph;
}

static Uint32 sdl_DecodeCp932(const char* bytes, size_t length) {
    char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = length, outLeft = sizeof out;
    iconv(sjisToUtf32, nullptr, nullptr, nullptr, nullptr);
    if (iconv(sjisToUtf32, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
    return static_cast<Uint32>(out[0]) | static_cast<Uint32>(out[1]) << 8 |
           static_cast<Uint32>(out[2]) << 16 | static_cast<Uint32>(out[3]) << 24;
}

static bool sdl_IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

static int sdl_DrawString(int x, int y, const char* text, ScreenColor color, int font) {
    if (!backBuffer || !text || font < 0 || static_cast<size_t>(font) >= fonts.size()) return -1;
    const int full = fonts[static_cast<size_t>(font)].size;
    SDL_Color ink = {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                     static_cast<Uint8>(color), 255};
    for (const char* p = text; *p;) {
        size_t length = sdl_IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
        Uint32 codepoint = sdl_DecodeCp932(p, length);
        SDL_Surface* glyph = codepoint > 0x20 ? sdl_Glyph(font, codepoint) : nullptr;
        if (glyph) {
            SDL_SetPaletteColors(glyph->format->palette, &ink, 1, 1);
            SDL_Rect at = {x, y, 0, 0};
            SDL_BlitSurface(glyph, nullptr, backBuffer, &at);
        }
        x += length == 2 ? full : full / 2;
        p += length;
    }
    return 0;
}

int DrawText(int x, int y, const char* text, ScreenColor color, ScreenColor /*edgeColor*/) {
    return sdl_DrawString(x, y, text, color, kDefaultFont);
}

int CreateFontHandle(const char* /*face*/, int size, int /*thickness*/, int /*type*/,
                     int /*charSet*/, int /*edgeSize*/, int /*italic*/, int handle) {
    // Only the default face exists here; every font is a size of it.
    if (handle != -1 || fonts.empty()) return -1;
    return sdl_OpenFont(size == -1 ? 16 : size);
}

int DrawTextWithFont(int x, int y, const char* text, ScreenColor color, int font,
                     ScreenColor /*edgeColor*/, int vertical) {
    if (vertical) return -1;
    return sdl_DrawString(x, y, text, color, font);
}

int GetMousePosition(int* x, int* y) {
    if (x) *x = mouseX;
    if (y) *y = mouseY;
    return 0;
}

int GetMouseButtons() { return buttonsHeld | buttonsPressed; }

int CheckAnyInput(int mask) {
    if (mask & kInputKeys) {
        if (!keysHeld.empty()) return keysHeld.front();
        if (keyPressed) return keyPressed;
    }
    if ((mask & kInputMouse) && (buttonsHeld | buttonsPressed) && IsWindowActive() &&
        mouseX >= 0 && mouseX < kScreenWidth && mouseY >= 0 && mouseY < kScreenHeight)
        return -1;
    return 0;
}

int IsWindowActive() { return active && !minimized ? 1 : 0; }
