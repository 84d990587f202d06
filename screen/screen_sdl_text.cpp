// screen_sdl_text.cpp - the SDL backend's text: SDL2_ttf + fontconfig for
// the Japanese gothic face, iconv for Shift-JIS.
//   open                  the face found, and the glyphs of the texts
//                         prepared for the first frame rendered, on the
//                         thread platform_Open starts beside SDL_Init
//   text                  CP932 -> UTF-32 per character, Solid glyphs cached,
//                         read from the face's file mapped into memory;
//                         a font but the default opened at its first text
#include "screen/screen.h"
#include "screen/screen_backend.h"
#include "screen/screen_sdl.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// What text holds between calls, reset by assignment.
struct SdlText {
    std::vector<TTF_Font*> fonts;  // index = handle; 0 is the default font; null until first used
    std::vector<int> fontSizes;
    std::unordered_map<std::uint64_t, SDL_Surface*> glyphCache;
    std::string fontFile;
    long fontIndex = 0;
    void* fontData = nullptr;  // the face's file, mapped; null when it could not be
    std::size_t fontBytes = 0;
    iconv_t sjisToUtf32 = reinterpret_cast<iconv_t>(-1);
    int fontconfigOpened = 0;  // FcInit has read the configuration
};

static SdlText sdlText;

// fontconfig's plain "MS Gothic" match can be a face without kanji, so ask
// for Japanese and check the face holds what the menus draw.
static int sdl_FindJapaneseFace() {
    if (!FcInit()) return -1;
    sdlText.fontconfigOpened = 1;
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
            sdlText.fontFile = reinterpret_cast<const char*>(file);
            sdlText.fontIndex = index;
        }
        FcPatternDestroy(match);
        if (ok) return 0;
    }
    return -1;
}

// Maps the face's file, so that FreeType reads each glyph from memory:
// read through a file stream, every glyph cost a seek and a read, most of
// the time the menu's first frame spent on its text. Without the mapping
// the faces are opened from the file.
static void sdl_MapFace() {
    const int fd = open(sdlText.fontFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
        void* data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            sdlText.fontData = data;
            sdlText.fontBytes = static_cast<std::size_t>(info.st_size);
        }
    }
    close(fd);
}

// The default face at `size`, always bold (weight 600), or null.
static TTF_Font* sdl_OpenFace(int size) {
    SDL_RWops* memory =
        sdlText.fontData ? SDL_RWFromConstMem(sdlText.fontData, static_cast<int>(sdlText.fontBytes)) : nullptr;
    TTF_Font* face = memory ? TTF_OpenFontIndexRW(memory, 1, size, sdlText.fontIndex)
                            : TTF_OpenFontIndex(sdlText.fontFile.c_str(), size, sdlText.fontIndex);
    if (!face) return nullptr;
    TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    TTF_SetFontHinting(face, TTF_HINTING_MONO);
    return face;
}

// Only the default face exists here: every font is a size of it, whatever
// face and weight were asked for. The default font is opened at once; any
// other at its first text (the menu's first frame needs only the default).
int platform_OpenFont(int handle, const char* /*face*/, int size, int /*weight*/) {
    if (handle != static_cast<int>(sdlText.fonts.size())) return -1;
    TTF_Font* face = nullptr;
    if (handle == kDefaultFont && !(face = sdl_OpenFace(size))) return -1;
    sdlText.fonts.push_back(face);
    sdlText.fontSizes.push_back(size);
    return 0;
}

// Font `font`, opened now if this is its first text; null when it cannot be.
static TTF_Font* sdl_Font(int font) {
    TTF_Font*& face = sdlText.fonts[static_cast<size_t>(font)];
    if (!face) face = sdl_OpenFace(sdlText.fontSizes[static_cast<size_t>(font)]);
    return face;
}

// A rendered glyph in the font's palette: index 0 is the transparent key,
// the ink's colour is set before a blit that needs another.
static SDL_Surface* sdl_Glyph(int font, Uint32 codepoint) {
    std::uint64_t key = static_cast<std::uint64_t>(font) << 32 | codepoint;
    auto found = sdlText.glyphCache.find(key);
    if (found != sdlText.glyphCache.end()) return found->second;
    SDL_Surface* glyph = TTF_RenderGlyph32_Solid(sdl_Font(font), codepoint,
                                                 SDL_Color{255, 255, 255, 255});
    sdlText.glyphCache.emplace(key, glyph);
    return glyph;
}

static Uint32 sdl_DecodeCp932(const char* bytes, size_t length) {
    char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = length, outLeft = sizeof out;
    iconv(sdlText.sjisToUtf32, nullptr, nullptr, nullptr, nullptr);
    if (iconv(sdlText.sjisToUtf32, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
    return static_cast<Uint32>(out[0]) | static_cast<Uint32>(out[1]) << 8 |
           static_cast<Uint32>(out[2]) << 16 | static_cast<Uint32>(out[3]) << 24;
}

struct SdlTextRun {
    SDL_Surface* target;
    int y, font;
    SDL_Color ink;
};

static void sdl_DrawCell(const char* bytes, std::size_t length, int x, void* context) {
    const SdlTextRun& run = *static_cast<const SdlTextRun*>(context);
    Uint32 codepoint = sdl_DecodeCp932(bytes, length);
    SDL_Surface* glyph = codepoint > 0x20 ? sdl_Glyph(run.font, codepoint) : nullptr;
    if (!glyph) return;
    // A new colour makes SDL map the glyph's palette again at its next blit:
    // only set it when it changes.
    const SDL_Color& ink = glyph->format->palette->colors[1];
    if (ink.r != run.ink.r || ink.g != run.ink.g || ink.b != run.ink.b || ink.a != run.ink.a)
        SDL_SetPaletteColors(glyph->format->palette, &run.ink, 1, 1);
    SDL_Rect at = {x, run.y, 0, 0};
    SDL_BlitSurface(glyph, nullptr, run.target, &at);
}

// One cell of a prepared text: its glyph in the cache, nothing drawn.
static void sdl_RenderCell(const char* bytes, std::size_t length, int, void*) {
    const Uint32 codepoint = sdl_DecodeCp932(bytes, length);
    if (codepoint > 0x20) sdl_Glyph(kDefaultFont, codepoint);
}

// Renders the glyphs of PrepareText's texts into the cache: rendering them
// one by one as the first frame draws them took most of its text's time,
// where beside SDL's connection to the display it costs none.
static void sdl_RenderPreparedTexts() {
    const ScreenSettings& s = screen_Settings();
    for (int i = 0; i < s.preparedCount; ++i) screen_WalkCells(s.preparedTexts[i], 0, 0, sdl_RenderCell, nullptr);
}

// Everything text needs: the CP932 decoder, the face fontconfig finds,
// FreeType, the default font and the glyphs of the texts the first frame
// draws. Touches only the text's own state and reports nothing, so it can
// run beside platform_Open's SDL_Init.
SdlTextOpen sdl_OpenText() {
    sdlText.sjisToUtf32 = iconv_open("UTF-32LE", "CP932");
    if (sdlText.sjisToUtf32 == reinterpret_cast<iconv_t>(-1) || TTF_Init() != 0) return kTextFailed;
    if (sdl_FindJapaneseFace() != 0) return kTextNoFace;
    sdl_MapFace();
    if (platform_OpenFont(kDefaultFont, nullptr, kDefaultFontSize, kDefaultFontWeight) != 0) return kTextFailed;
    sdl_RenderPreparedTexts();
    return kTextOpened;
}

// sdl_OpenText on a thread of the backend's own: fontconfig reads its whole
// configuration before its first answer, a third to a half of the time SDL
// takes to connect to the display, and neither needs the other.
void* sdl_OpenTextThread(void* result) {
    *static_cast<SdlTextOpen*>(result) = sdl_OpenText();
    return nullptr;
}

// What sdl_OpenText and the texts since opened, freed for platform_Close:
// the glyphs and fonts before FreeType, the face's mapping after the faces
// that read it.
void sdl_CloseText() {
    for (auto& entry : sdlText.glyphCache) SDL_FreeSurface(entry.second);
    for (TTF_Font* font : sdlText.fonts)
        if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
    if (sdlText.fontData) munmap(sdlText.fontData, sdlText.fontBytes);
    if (sdlText.fontconfigOpened) FcFini();  // what FcInit read, which nothing else frees
    if (sdlText.sjisToUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(sdlText.sjisToUtf32);
    sdlText = SdlText{};
}

int platform_DrawText(int font, int cellSize, int x, int y, const char* text, ScreenColor color) {
    if (static_cast<size_t>(font) >= sdlText.fonts.size() || !sdl_Font(font)) return -1;
    SDL_Surface* target = sdl_BackBuffer();
    if (!target) return -1;
    SdlTextRun run = {target, y, font, {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                                        static_cast<Uint8>(color), 255}};
    screen_WalkCells(text, x, cellSize, sdl_DrawCell, &run);
    return 0;
}
