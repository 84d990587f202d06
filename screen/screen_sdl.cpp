// screen_sdl.cpp - the platform interface on Linux: SDL2 for the window and
// input, SDL2_ttf + fontconfig for the Japanese gothic face, iconv for
// Shift-JIS, Xlib for what SDL does not reach.
//   open/close            one copy per user (flock), X11 or Wayland only; a
//                         second copy raises the first's window through
//                         Xlib; a display lost while closing ends the
//                         process; the window wears the .exe's icon; the
//                         face is found, and the glyphs of the texts
//                         prepared for the first frame rendered, on a
//                         thread of our own while SDL connects to the display
//   pump                  at most one round of X traffic a millisecond; close
//                         requests ignored; SIGTERM, SIGINT, SIGHUP and
//                         SIGQUIT, the window destroyed or the display lost
//                         end the loop
//   block                 poll on the display connection
//   drawing               into SDL's window surface, sent to the X server at
//                         Present
//   text                  CP932 -> UTF-32 per character, Solid glyphs cached,
//                         read from the face's file mapped into memory;
//                         a font but the default opened at its first text
//   input                 SDL scancodes are USB HID usage IDs already; pads
//                         through SDL's joystick events, opened after the
//                         first frame
#include "screen/screen.h"
#include "screen/screen_backend.h"
#include "screen/screen_sdl.h"
#include "i18n/i18n.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// Everything the backend holds between calls, reset by assignment.
struct SdlState {
    SDL_Window* window = nullptr;
    int framePending = 0;          // drawn into since the last Present
    std::vector<TTF_Font*> fonts;  // index = handle; 0 is the default font; null until first used
    std::vector<int> fontSizes;
    std::unordered_map<std::uint64_t, SDL_Surface*> glyphCache;
    std::string fontFile;
    long fontIndex = 0;
    void* fontData = nullptr;  // the face's file, mapped; null when it could not be
    std::size_t fontBytes = 0;
    iconv_t sjisToUtf32 = reinterpret_cast<iconv_t>(-1);
    Display* display = nullptr;  // X11 only; null under Wayland
    Window xWindow = 0;
    int displayLost = 0;         // nothing may be asked of the display any more
    int closing = 0;             // platform_Close has begun tearing the window down
    int padsOpened = 0;           // the joystick subsystem is up
    int fontconfigOpened = 0;     // FcInit has read the configuration
    std::vector<SDL_Joystick*> pads;
};

static SdlState sdl;

// Set from signal handlers: the only state they touch, with the pipe that
// wakes a blocked poll.
static volatile sig_atomic_t quitSignalled = 0;
static int wakePipe[2] = {-1, -1};

// With a pad open its buttons are read this often.
constexpr int kPadBlockMs = 16;

std::uint64_t platform_Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

int platform_DoubleClickMs() { return 500; }

// Pads are opened after the first frame, so their devices cost start-up
// nothing; the first sleep comes after the menu is shown.
static void sdl_OpenPads() {
    if (sdl.padsOpened || !sdl.window) return;
    sdl.padsOpened = 1;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

void platform_Block(int ms) {
    if (ms <= 0) return;
    sdl_OpenPads();
    if (!sdl.display) {  // Wayland: no descriptor to wait on
        SDL_Delay(static_cast<Uint32>(ms < kPadBlockMs ? ms : kPadBlockMs));
        return;
    }
    // Requests still buffered must reach the server before we sleep, and
    // events Xlib has already read would not wake poll.
    if (quitSignalled || sdl.displayLost || XEventsQueued(sdl.display, QueuedAfterFlush) > 0) return;
    const int wait = !sdl.pads.empty() && ms > kPadBlockMs ? kPadBlockMs : ms;
    pollfd wake[2] = {{ConnectionNumber(sdl.display), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    poll(wake, wakePipe[0] >= 0 ? 2 : 1, wait);
}

void platform_Sleep(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

static void sdl_OnSignal(int) {
    quitSignalled = 1;
    if (wakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
        errno = saved;
    }
}

// The signals that ask a program to end: the terminal closed, Ctrl+C,
// Ctrl+\, kill. Each ends the loop like a quit message, so the files are
// closed in order.
static void sdl_CatchSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = sdl_OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

// An X error about our window means it was destroyed from outside; the
// program then ends as after a quit. Other errors are ignored, where the
// default handler would end the process.
static int sdl_OnXError(Display*, XErrorEvent* error) {
    if (sdl.xWindow && error->resourceid == sdl.xWindow) screen_FeedQuit();
    return 0;
}

constexpr char kDisplayLost[] = N_("lost the connection to the display");

// The display connection is gone. Xlib's own handler would print several
// lines and end the process at once, losing the rows an export still
// holds; here the pump answers -1 from then on, so the export closes its
// files in order, and closing reports it.
static int sdl_OnXIoError(Display*) { return 0; }

// Once closing has begun, no rows are left to keep, and SDL's teardown
// waits in Xlib for the window's events (XIfEvent), which a dead
// connection never brings while each read on it returns at once:
// returning would spin there for ever. So the loss found there ends the process, with the
// one line and the exit status a loss found earlier gives.
static void sdl_OnXIoExit(Display*, void*) {
    if (sdl.closing) {
        screen_Report(_(kDisplayLost));
        std::_Exit(1);
    }
    sdl.displayLost = 1;
    screen_FeedQuit();
}

// fontconfig's plain "MS Gothic" match can be a face without kanji, so ask
// for Japanese and check the face holds what the menus draw.
static int sdl_FindJapaneseFace() {
    if (!FcInit()) return -1;
    sdl.fontconfigOpened = 1;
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
            sdl.fontFile = reinterpret_cast<const char*>(file);
            sdl.fontIndex = index;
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
    const int fd = open(sdl.fontFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
        void* data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            sdl.fontData = data;
            sdl.fontBytes = static_cast<std::size_t>(info.st_size);
        }
    }
    close(fd);
}

// The default face at `size`, always bold (weight 600), or null.
static TTF_Font* sdl_OpenFace(int size) {
    SDL_RWops* memory = sdl.fontData ? SDL_RWFromConstMem(sdl.fontData, static_cast<int>(sdl.fontBytes)) : nullptr;
    TTF_Font* face = memory ? TTF_OpenFontIndexRW(memory, 1, size, sdl.fontIndex)
                            : TTF_OpenFontIndex(sdl.fontFile.c_str(), size, sdl.fontIndex);
    if (!face) return nullptr;
    TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    TTF_SetFontHinting(face, TTF_HINTING_MONO);
    return face;
}

// Only the default face exists here: every font is a size of it, whatever
// face and weight were asked for. The default font is opened at once; any
// other at its first text (the menu's first frame needs only the default).
int platform_OpenFont(int handle, const char* /*face*/, int size, int /*weight*/) {
    if (handle != static_cast<int>(sdl.fonts.size())) return -1;
    TTF_Font* face = nullptr;
    if (handle == kDefaultFont && !(face = sdl_OpenFace(size))) return -1;
    sdl.fonts.push_back(face);
    sdl.fontSizes.push_back(size);
    return 0;
}

// Font `font`, opened now if this is its first text; null when it cannot be.
static TTF_Font* sdl_Font(int font) {
    TTF_Font*& face = sdl.fonts[static_cast<size_t>(font)];
    if (!face) face = sdl_OpenFace(sdl.fontSizes[static_cast<size_t>(font)]);
    return face;
}

enum SdlTextOpen { kTextOpened, kTextNoFace, kTextFailed };

static void sdl_RenderPreparedTexts();

// Everything text needs: the CP932 decoder, the face fontconfig finds,
// FreeType, the default font and the glyphs of the texts the first frame
// draws. Touches only the members it fills and reports nothing, so it can
// run beside platform_Open's SDL_Init.
static SdlTextOpen sdl_OpenText() {
    sdl.sjisToUtf32 = iconv_open("UTF-32LE", "CP932");
    if (sdl.sjisToUtf32 == reinterpret_cast<iconv_t>(-1) || TTF_Init() != 0) return kTextFailed;
    if (sdl_FindJapaneseFace() != 0) return kTextNoFace;
    sdl_MapFace();
    if (platform_OpenFont(kDefaultFont, nullptr, kDefaultFontSize, kDefaultFontWeight) != 0) return kTextFailed;
    sdl_RenderPreparedTexts();
    return kTextOpened;
}

// sdl_OpenText on a thread of the backend's own: fontconfig reads its whole
// configuration before its first answer, a third to a half of the time SDL
// takes to connect to the display, and neither needs the other.
static void* sdl_OpenTextThread(void* result) {
    *static_cast<SdlTextOpen*>(result) = sdl_OpenText();
    return nullptr;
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

PlatformOpen platform_Open(const ScreenSettings& s) {
    if (sdl.window) return kPlatformFailed;
    sdl = SdlState{};
    if (sdl_TakeLock(s.title) != 0) return kPlatformAnotherCopy;

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours catch more signals, and wake a blocked wait
    setenv("SDL_VIDEO_X11_WMCLASS", s.title, 1);  // the title names the window class; SDL reads only the environment here
    if (!s.userCloseEnabled)  // the environment must not switch the close box back on
        SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);

    // The tool reads no typed text, so it needs no compose table; parsing
    // the locale's one is two thirds of SDL's start-up under X11.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    SdlTextOpen text = kTextFailed;
    pthread_t textThread;
    const bool threaded = pthread_create(&textThread, nullptr, sdl_OpenTextThread, &text) == 0;
    const bool initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (threaded) pthread_join(textThread, nullptr);
    else text = sdl_OpenText();
    if (!initialised) {
        screen_Report(_("cannot open a display"), SDL_GetError());
        platform_Close();
        return kPlatformFailed;
    }
    if (!sdl_HasDisplay()) {
        screen_Report(_("no display (DISPLAY is not set)"));
        platform_Close();
        return kPlatformFailed;
    }
    if (text != kTextOpened) {
        if (text == kTextNoFace) screen_Report(_("no Japanese gothic font found (Debian: fonts-ipafont-gothic)"));
        platform_Close();
        return kPlatformFailed;
    }
    sdl.window = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kScreenWidth, kScreenHeight, SDL_WINDOW_SHOWN);
    if (!sdl.window || !SDL_GetWindowSurface(sdl.window)) {
        platform_Close();
        return kPlatformFailed;
    }
    sdl_SetIcon(sdl.window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdl.window, &info) && info.subsystem == SDL_SYSWM_X11) {
        sdl.display = info.info.x11.display;
        sdl.xWindow = info.info.x11.window;
        XSetErrorHandler(sdl_OnXError);
        XSetIOErrorHandler(sdl_OnXIoError);
        XSetIOErrorExitHandler(sdl.display, sdl_OnXIoExit, nullptr);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // for the window's DestroyNotify
    }
    sdl_CatchSignals();
    screen_FeedFocus((SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_INPUT_FOCUS) != 0);
    return kPlatformOpened;
}

int platform_Close() {
    if (sdl.displayLost) {
        // SDL would ask the dead connection to tear the window down: leave
        // it all to the process's end, which is near.
        screen_Report(_(kDisplayLost));
        return -1;
    }
    sdl.closing = 1;
    for (auto& entry : sdl.glyphCache) SDL_FreeSurface(entry.second);
    for (TTF_Font* font : sdl.fonts)
        if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
    if (sdl.fontData) munmap(sdl.fontData, sdl.fontBytes);
    if (sdl.fontconfigOpened) FcFini();  // what FcInit read, which nothing else frees
    if (sdl.sjisToUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(sdl.sjisToUtf32);
    for (SDL_Joystick* pad : sdl.pads) SDL_JoystickClose(pad);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    // SDL_Quit puts Xlib's own error handler back, which ends the process
    // on the error a window destroyed from outside leaves: take it here.
    if (sdl.display) XSync(sdl.display, False);
    SDL_Quit();
    sdl_ReleaseLock();
    sdl = SdlState{};
    return 0;
}

// --- input ---

// The buttons and directions held on every open pad together.
static void sdl_FeedPads() {
    std::uint32_t buttons = 0;
    unsigned directions = 0;
    for (SDL_Joystick* pad : sdl.pads) {
        for (int i = 0, n = SDL_JoystickNumButtons(pad); i < n && i < 32; ++i)
            if (SDL_JoystickGetButton(pad, i)) buttons |= 1u << i;
        for (int i = 0, n = SDL_JoystickNumHats(pad); i < n; ++i) {
            const Uint8 hat = SDL_JoystickGetHat(pad, i);
            if (hat & SDL_HAT_UP) directions |= kPadUp;
            if (hat & SDL_HAT_RIGHT) directions |= kPadRight;
            if (hat & SDL_HAT_DOWN) directions |= kPadDown;
            if (hat & SDL_HAT_LEFT) directions |= kPadLeft;
        }
    }
    screen_FeedPads(buttons, directions);
}

// SDL's scancodes are the USB HID usage IDs of the keyboard page up to the
// right GUI key; the rest are SDL's own.
static int sdl_KeyCode(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_RGUI ? static_cast<int>(scancode) : kKeyOther;
}

static void sdl_HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: screen_FeedFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: screen_FeedFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: screen_FeedMinimized(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: screen_FeedMinimized(false); break;
        case SDL_WINDOWEVENT_EXPOSED:  // the last frame again, never one half drawn
            if (!sdl.framePending) SDL_UpdateWindowSurface(sdl.window);
            break;
        case SDL_WINDOWEVENT_LEAVE: break;  // keep the last position, as the kit does
        default: break;  // the close request is ignored: the user cannot close the tool
        }
        break;
    case SDL_SYSWMEVENT:
        if (e.syswm.msg->subsystem == SDL_SYSWM_X11 && e.syswm.msg->msg.x11.event.type == DestroyNotify &&
            e.syswm.msg->msg.x11.event.xdestroywindow.window == sdl.xWindow)
            screen_FeedQuit();
        break;
    case SDL_MOUSEMOTION:
        screen_FeedPointer(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // X grabs the pointer for the window a button went down in, so the
        // release comes here wherever the pointer is by then.
        const int bit = e.button.button == SDL_BUTTON_LEFT     ? kMouseLeft
                        : e.button.button == SDL_BUTTON_RIGHT  ? kMouseRight
                        : e.button.button == SDL_BUTTON_MIDDLE ? kMouseMiddle : 0;
        if (bit) screen_FeedButton(bit, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
        else screen_FeedPointer(e.button.x, e.button.y);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!e.key.repeat) screen_FeedKey(sdl_KeyCode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_JOYDEVICEADDED:
        if (SDL_Joystick* pad = SDL_JoystickOpen(e.jdevice.which)) sdl.pads.push_back(pad);
        break;
    case SDL_JOYDEVICEREMOVED:
        for (size_t i = 0; i < sdl.pads.size(); ++i) {
            if (SDL_JoystickInstanceID(sdl.pads[i]) != e.jdevice.which) continue;
            SDL_JoystickClose(sdl.pads[i]);
            sdl.pads.erase(sdl.pads.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        sdl_FeedPads();
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
        sdl_FeedPads();
        break;
    default:
        break;
    }
}

int platform_Pump() {
    if (!sdl.window) return -1;
    if (quitSignalled) screen_FeedQuit();
    // An export pumps several times a row: within the same millisecond the
    // state latched by the last pump is still the answer.
    if (screen_PumpFromLatch()) return 0;
    // One pump, then drain: SDL_PollEvent would ask the X server again for
    // every event.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdl_HandleEvent(e);
    return 0;
}

// --- drawing ---

// The back buffer is SDL's window surface itself: the X server sees its
// pixels only when they are sent, at Present (or at an expose between two
// frames), so a second buffer and its copy of every frame would add nothing
// but start-up time. Drawing marks a frame as pending.
static SDL_Surface* sdl_BackBuffer() {
    SDL_Surface* surface = sdl.window && !sdl.displayLost ? SDL_GetWindowSurface(sdl.window) : nullptr;
    if (surface) sdl.framePending = 1;
    return surface;
}

int platform_Present() {
    if (sdl.displayLost || !sdl.window) return -1;
    sdl.framePending = 0;
    return SDL_UpdateWindowSurface(sdl.window) == 0 ? 0 : -1;
}

int platform_SetCursorVisible(int visible) {
    return SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0 ? -1 : 0;
}

int platform_FillBox(int x1, int y1, int x2, int y2, ScreenColor color) {
    SDL_Surface* target = sdl_BackBuffer();
    if (!target) return -1;
    SDL_Rect r = {x1, y1, x2 - x1, y2 - y1};
    const Uint32 pixel = SDL_MapRGB(target->format, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                                    static_cast<Uint8>(color));
    return SDL_FillRect(target, &r, pixel) == 0 ? 0 : -1;
}

// A rendered glyph in the font's palette: index 0 is the transparent key,
// the ink's colour is set before a blit that needs another.
static SDL_Surface* sdl_Glyph(int font, Uint32 codepoint) {
    std::uint64_t key = static_cast<std::uint64_t>(font) << 32 | codepoint;
    auto found = sdl.glyphCache.find(key);
    if (found != sdl.glyphCache.end()) return found->second;
    SDL_Surface* glyph = TTF_RenderGlyph32_Solid(sdl_Font(font), codepoint,
                                                 SDL_Color{255, 255, 255, 255});
    sdl.glyphCache.emplace(key, glyph);
    return glyph;
}

static Uint32 sdl_DecodeCp932(const char* bytes, size_t length) {
    char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = length, outLeft = sizeof out;
    iconv(sdl.sjisToUtf32, nullptr, nullptr, nullptr, nullptr);
    if (iconv(sdl.sjisToUtf32, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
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

int platform_DrawText(int font, int cellSize, int x, int y, const char* text, ScreenColor color) {
    if (static_cast<size_t>(font) >= sdl.fonts.size() || !sdl_Font(font)) return -1;
    SDL_Surface* target = sdl_BackBuffer();
    if (!target) return -1;
    SdlTextRun run = {target, y, font, {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                                        static_cast<Uint8>(color), 255}};
    screen_WalkCells(text, x, cellSize, sdl_DrawCell, &run);
    return 0;
}
