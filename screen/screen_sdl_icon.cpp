// screen_sdl_icon.cpp - the SDL window's icon: the 48-pixel image of the
// .exe's own .ico, whose bytes the build compiles in (window_icon.h).
#include "screen/screen_sdl.h"
#include "window_icon.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads a little-endian number of `size` bytes at `at` in the icon.
static std::uint32_t sdl_IconNumber(std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | kWindowIcon[at + i];
    return value;
}

// Gives the window the .exe's picture, the .ico's 48-pixel image (a 32-bit
// bottom-up BGRA bitmap), so a task bar shows the same icon on both
// systems. Without it the window just has none.
void sdl_SetIcon(SDL_Window* window) {
    constexpr std::size_t kSize = 48, kDirectory = 6, kEntry = 16, kBitmapHeader = 40;
    const std::size_t count = sdl_IconNumber(4, 2);
    for (std::size_t e = 0; e < count && kDirectory + (e + 1) * kEntry <= sizeof kWindowIcon; ++e) {
        const std::size_t entry = kDirectory + e * kEntry;
        const std::size_t offset = sdl_IconNumber(entry + 12, 4);
        if (kWindowIcon[entry] != kSize || kWindowIcon[entry + 1] != kSize || sdl_IconNumber(entry + 6, 2) != 32 ||
            offset + kBitmapHeader + kSize * kSize * 4 > sizeof kWindowIcon ||
            sdl_IconNumber(offset, 4) != kBitmapHeader)
            continue;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!icon) return;
        for (std::size_t y = 0; y < kSize; ++y)  // ARGB8888 is B, G, R, A in memory, as the bitmap is
            std::memcpy(static_cast<unsigned char*>(icon->pixels) + y * static_cast<std::size_t>(icon->pitch),
                        kWindowIcon + offset + kBitmapHeader + (kSize - 1 - y) * kSize * 4, kSize * 4);
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
        return;
    }
}
