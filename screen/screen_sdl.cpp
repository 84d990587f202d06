// screen_sdl.cpp - the screen layer on Linux: SDL2 for the window and input,
// SDL2_ttf + fontconfig for the Japanese gothic face, iconv for Shift-JIS.
//   Initialize/Shutdown   one copy per user (flock), X11 or Wayland only
//   PumpMessages          at most one round of X traffic a millisecond; close
//                         requests ignored; SIGTERM, SIGINT, SIGHUP and
//                         SIGQUIT, the window destroyed or the display lost
//                         end the loop
//   sleeps and waits      blocked in poll on the display connection
//   drawing               software back buffer blitted to the window surface
//   text                  CP932 -> UTF-32 per character, Solid glyphs cached,
//                         8/16-pixel cells (6/12 for the 12-pixel font)
//   input                 fed to the core's one input state; pads through
//                         SDL's joystick events, opened after the first frame
#include "screen/screen.h"
#include "screen/screen_backend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>
#include <signal.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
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

// Everything the backend holds between calls, reset by assignment.
struct SdlState {
    SDL_Window* window = nullptr;
    SDL_Surface* backBuffer = nullptr;
    std::vector<SdlFont> fonts;  // index = handle; 0 is the default font
    std::unordered_map<std::uint64_t, SDL_Surface*> glyphCache;
    std::string fontFile;
    long fontIndex = 0;
    iconv_t sjisToUtf32 = reinterpret_cast<iconv_t>(-1);
    int lockFd = -1;
    Display* display = nullptr;  // X11 only; null under Wayland
    Window xWindow = 0;
    int displayLost = 0;         // nothing may be asked of the display any more
    int padsOpened = 0;           // the joystick subsystem is up
    std::vector<SDL_Joystick*> pads;
};

static SdlState sdl;

// Set from signal handlers: the only state they touch, with the pipe that
// wakes a blocked poll.
static volatile sig_atomic_t quitSignalled = 0;
static int wakePipe[2] = {-1, -1};

// A quiet window blocks this long at most between pumps: SDL applies some
// focus changes only on a later pump, and hot-plugged pads show up on one.
// With a pad open its buttons are read this often instead.
constexpr int kIdleBlockMs = 250, kPadBlockMs = 16;

std::uint64_t screen_Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

int screen_DoubleClickMs() { return 500; }

// Pads are opened after the first frame, so their devices cost start-up
// nothing; the first sleep comes after the menu is shown.
static void sdl_OpenPads() {
    if (sdl.padsOpened || !sdl.window) return;
    sdl.padsOpened = 1;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

void screen_Block(int ms) {
    if (ms <= 0) return;
    sdl_OpenPads();
    if (!sdl.display) {  // Wayland: no descriptor to wait on
        SDL_Delay(static_cast<Uint32>(ms < kPadBlockMs ? ms : kPadBlockMs));
        return;
    }
    // Requests still buffered must reach the server before we sleep, and
    // events Xlib has already read would not wake poll.
    if (quitSignalled || sdl.displayLost || XEventsQueued(sdl.display, QueuedAfterFlush) > 0) return;
    const int cap = sdl.pads.empty() ? kIdleBlockMs : kPadBlockMs;
    pollfd wake[2] = {{ConnectionNumber(sdl.display), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    poll(wake, wakePipe[0] >= 0 ? 2 : 1, ms < cap ? ms : cap);
}

void SleepMilliseconds(int ms) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    screen_Block(kIdleBlockMs);
}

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

// The display connection is gone. Xlib's own handler would print several
// lines and exit at once, losing the rows an export still holds; here the
// pump answers -1 from then on, so the export closes its files in order,
// and Shutdown writes one line and answers -1.
static int sdl_OnXIoError(Display*) { return 0; }

static void sdl_OnXIoExit(Display*, void*) {
    sdl.displayLost = 1;
    screen_FeedQuit();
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
    sdl.lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (sdl.lockFd < 0) return 0;  // nowhere to keep a lock: let this copy run
    if (flock(sdl.lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(sdl.lockFd);
        sdl.lockFd = -1;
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
            sdl.fontFile = reinterpret_cast<const char*>(file);
            sdl.fontIndex = index;
        }
        FcPatternDestroy(match);
        if (ok) return 0;
    }
    std::fprintf(stderr, "velkart736: no Japanese gothic font found (Debian: fonts-ipafont-gothic)\n");
    return -1;
}

static int sdl_OpenFont(int size) {
    TTF_Font* face = TTF_OpenFontIndex(sdl.fontFile.c_str(), size, sdl.fontIndex);
    if (!face) return -1;
    TTF_SetFontStyle(face, TTF_STYLE_BOLD);  // weight 600: the kit's thickness 6
    TTF_SetFontHinting(face, TTF_HINTING_MONO);
    sdl.fonts.push_back({face, size});
    return static_cast<int>(sdl.fonts.size()) - 1;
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
    if (sdl.window) return -1;
    sdl = SdlState{};
    screen_InputReset();
    if (sdl_TakeLock(s.title) != 0) return -1;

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
    sdl.sjisToUtf32 = iconv_open("UTF-32LE", "CP932");
    if (sdl.sjisToUtf32 == reinterpret_cast<iconv_t>(-1) || TTF_Init() != 0 ||
        sdl_FindJapaneseFace() != 0 || sdl_OpenFont(16) != 0) {
        Shutdown();
        return -1;
    }
    sdl.window = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kScreenWidth, kScreenHeight, SDL_WINDOW_SHOWN);
    sdl.backBuffer = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!sdl.window || !sdl.backBuffer || !SDL_GetWindowSurface(sdl.window)) {
        Shutdown();
        return -1;
    }
    SDL_FillRect(sdl.backBuffer, nullptr, MakeColor(0, 0, 0));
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
    return 0;
}

int Shutdown() {
    if (sdl.displayLost) {
        // SDL would ask the dead connection to tear the window down: leave
        // it all to the process's end, which is near.
        std::fputs("velkart736: lost the connection to the display\n", stderr);
        return -1;
    }
    for (auto& entry : sdl.glyphCache) SDL_FreeSurface(entry.second);
    for (SdlFont& font : sdl.fonts) TTF_CloseFont(font.face);
    if (TTF_WasInit()) TTF_Quit();
    if (sdl.sjisToUtf32 != reinterpret_cast<iconv_t>(-1)) iconv_close(sdl.sjisToUtf32);
    if (sdl.backBuffer) SDL_FreeSurface(sdl.backBuffer);
    for (SDL_Joystick* pad : sdl.pads) SDL_JoystickClose(pad);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    // SDL_Quit puts Xlib's own error handler back, which ends the process
    // on the error a window destroyed from outside leaves: take it here.
    if (sdl.display) XSync(sdl.display, False);
    SDL_Quit();
    if (sdl.lockFd >= 0) close(sdl.lockFd);
    sdl = SdlState{};
    screen_InputReset();
    return 0;
}

// Whether any open pad has a button or its hat pressed.
static bool sdl_PadsHeld() {
    for (SDL_Joystick* pad : sdl.pads) {
        for (int i = 0, n = SDL_JoystickNumButtons(pad); i < n; ++i)
            if (SDL_JoystickGetButton(pad, i)) return true;
        for (int i = 0, n = SDL_JoystickNumHats(pad); i < n; ++i)
            if (SDL_JoystickGetHat(pad, i) != SDL_HAT_CENTERED) return true;
    }
    return false;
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
        case SDL_WINDOWEVENT_EXPOSED: SDL_UpdateWindowSurface(sdl.window); break;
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
        if (!e.key.repeat)
            screen_FeedKey(e.key.keysym.scancode ? static_cast<int>(e.key.keysym.scancode) : SDL_NUM_SCANCODES,
                           e.type == SDL_KEYDOWN);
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
        screen_FeedPads(sdl_PadsHeld());
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
        screen_FeedPads(sdl_PadsHeld());
        break;
    default:
        break;
    }
}

int PumpMessages() {
    if (!sdl.window) return -1;
    if (quitSignalled) screen_FeedQuit();
    // An export pumps several times a row: within the same millisecond the
    // state latched by the last pump is still the answer.
    if (screen_PumpFromLatch()) return screen_PumpAnswer();
    // One pump, then drain: SDL_PollEvent would ask the X server again for
    // every event.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdl_HandleEvent(e);
    return screen_PumpAnswer();
}

int SelectBackBuffer(int screen) { return screen == kBackBuffer ? 0 : -1; }

int Present() {
    if (sdl.displayLost) return -1;
    SDL_Surface* target = sdl.window ? SDL_GetWindowSurface(sdl.window) : nullptr;
    if (!target || SDL_BlitSurface(sdl.backBuffer, nullptr, target, nullptr) != 0) return -1;
    return SDL_UpdateWindowSurface(sdl.window) == 0 ? 0 : -1;
}

int SetCursorVisible(int visible) {
    return SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) < 0 ? -1 : 0;
}

int ClearScreen(const void* area) {
    if (area || !sdl.backBuffer) return -1;
    return SDL_FillRect(sdl.backBuffer, nullptr, MakeColor(0, 0, 0)) == 0 ? 0 : -1;
}

int FillBox(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    if (!sdl.backBuffer) return -1;
    if (filled) {
        SDL_Rect r = {x1, y1, x2 - x1, y2 - y1};
        return SDL_FillRect(sdl.backBuffer, &r, color) == 0 ? 0 : -1;
    }
    SDL_Rect edges[4] = {{x1, y1, x2 - x1, 1}, {x1, y2 - 1, x2 - x1, 1},
                         {x1, y1, 1, y2 - y1}, {x2 - 1, y1, 1, y2 - y1}};
    return SDL_FillRects(sdl.backBuffer, edges, 4, color) == 0 ? 0 : -1;
}

// A rendered glyph in the font's palette: index 0 is the transparent key,
// the ink's colour is set just before each blit.
static SDL_Surface* sdl_Glyph(int font, Uint32 codepoint) {
    std::uint64_t key = static_cast<std::uint64_t>(font) << 32 | codepoint;
    auto found = sdl.glyphCache.find(key);
    if (found != sdl.glyphCache.end()) return found->second;
    SDL_Surface* glyph = TTF_RenderGlyph32_Solid(sdl.fonts[static_cast<size_t>(font)].face, codepoint,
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
    int y, font;
    SDL_Color ink;
};

static void sdl_DrawCell(const char* bytes, std::size_t length, int x, void* context) {
    const SdlTextRun& run = *static_cast<const SdlTextRun*>(context);
    Uint32 codepoint = sdl_DecodeCp932(bytes, length);
    SDL_Surface* glyph = codepoint > 0x20 ? sdl_Glyph(run.font, codepoint) : nullptr;
    if (!glyph) return;
    SDL_SetPaletteColors(glyph->format->palette, &run.ink, 1, 1);
    SDL_Rect at = {x, run.y, 0, 0};
    SDL_BlitSurface(glyph, nullptr, sdl.backBuffer, &at);
}

static int sdl_DrawString(int x, int y, const char* text, ScreenColor color, int font) {
    if (!sdl.backBuffer || !text || font < 0 || static_cast<size_t>(font) >= sdl.fonts.size()) return -1;
    SdlTextRun run = {y, font, {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                                static_cast<Uint8>(color), 255}};
    screen_WalkCells(text, x, sdl.fonts[static_cast<size_t>(font)].size, sdl_DrawCell, &run);
    return 0;
}

int DrawText(int x, int y, const char* text, ScreenColor color, ScreenColor /*edgeColor*/) {
    return sdl_DrawString(x, y, text, color, kDefaultFont);
}

int CreateFontHandle(const char* /*face*/, int size, int /*thickness*/, int /*type*/,
                     int /*charSet*/, int /*edgeSize*/, int /*italic*/, int handle) {
    // Only the default face exists here; every font is a size of it.
    if (handle != -1 || sdl.fonts.empty()) return -1;
    return sdl_OpenFont(size == -1 ? 16 : size);
}

int DrawTextWithFont(int x, int y, const char* text, ScreenColor color, int font,
                     ScreenColor /*edgeColor*/, int vertical) {
    if (vertical) return -1;
    return sdl_DrawString(x, y, text, color, font);
}
