// screen_sdl.cpp - the platform interface on Linux: SDL2 for the window and
// input, Xlib for what SDL does not reach. The backend's other jobs have
// files of their own behind screen_sdl.h: the fonts and glyphs
// (screen_sdl_text.cpp), one copy per user and raising the other copy's
// window (screen_sdl_instance.cpp), and the window's icon
// (screen_sdl_icon.cpp).
//   open/close            one copy per user, X11 or Wayland only; a display
//                         lost while closing ends the process; the window
//                         wears the .exe's icon; the text is opened on a
//                         thread of our own while SDL connects to the display
//   pump                  at most one round of X traffic a millisecond; close
//                         requests ignored; SIGTERM, SIGINT, SIGHUP and
//                         SIGQUIT, the window destroyed or the display lost
//                         end the loop
//   block                 poll on the display connection
//   drawing               into SDL's window surface, sent to the X server at
//                         Present
//   input                 SDL scancodes are USB HID usage IDs already; pads
//                         through SDL's joystick events, opened after the
//                         first frame
#include "screen/screen.h"
#include "screen/screen_backend.h"
#include "screen/screen_sdl.h"
#include "i18n/i18n.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Everything the window holds between calls, reset by assignment.
struct SdlState {
    SDL_Window* window = nullptr;
    int framePending = 0;        // drawn into since the last Present
    Display* display = nullptr;  // X11 only; null under Wayland
    Window xWindow = 0;
    int displayLost = 0;         // nothing may be asked of the display any more
    int closing = 0;             // platform_Close has begun tearing the window down
    int padsOpened = 0;          // the joystick subsystem is up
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
    sdl_CloseText();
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
SDL_Surface* sdl_BackBuffer() {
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
