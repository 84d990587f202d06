// screen_sdl_instance.cpp - one copy of the SDL backend per user and title:
// a lock file (flock) that a second copy finds taken, and that copy raising
// the first one's window through Xlib.
#include "screen/screen_backend.h"
#include "screen/screen_sdl.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// The lock's descriptor while this copy holds it; -1 otherwise.
static int lockFd = -1;

// One copy per user and title: the lock lives as long as the process, even
// through a crash, because the OS drops it with the descriptor.
int sdl_TakeLock(const char* title) {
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

// Closing the descriptor drops the lock, so a copy started after this one
// has closed its window runs.
void sdl_ReleaseLock() {
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}

// --- the other copy's window ---

static int sdl_IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Whether the window's class or its name is `title`.
static bool sdl_IsCopyWindow(Display* display, Window window, const char* title) {
    XClassHint hint = {};
    bool classMatches = false;
    if (XGetClassHint(display, window, &hint)) {
        classMatches = (hint.res_class && std::strcmp(hint.res_class, title) == 0) ||
                       (hint.res_name && std::strcmp(hint.res_name, title) == 0);
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    if (!classMatches) return false;
    char* name = nullptr;
    const bool nameMatches = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name) XFree(name);
    return nameMatches;
}

// The first window under `parent`, at most three levels down (a window
// manager's frame, then the client), whose class and name are `title`.
static Window sdl_FindCopyWindow(Display* display, Window parent, const char* title, int depth) {
    Window root = 0, up = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i)
        if (sdl_IsCopyWindow(display, children[i], title)) found = children[i];
    for (unsigned i = 0; i < count && !found && depth > 1; ++i)
        found = sdl_FindCopyWindow(display, children[i], title, depth - 1);
    if (children) XFree(children);
    return found;
}

// Whether a window manager runs that takes _NET_ACTIVE_WINDOW: its check
// window exists and it lists the atom as supported.
static bool sdl_ManagerActivates(Display* display, Atom activeWindow) {
    const Window root = DefaultRootWindow(display);
    auto property = [&](Window window, const char* name, Atom type, unsigned long* count) -> unsigned char* {
        Atom actual = 0;
        int format = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual,
                               &format, count, &after, &data) != Success || format != 32) {
            if (data) XFree(data);
            return nullptr;
        }
        return data;
    };
    unsigned long count = 0;
    unsigned char* check = property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &count);
    if (!check) return false;
    const Window manager = count ? static_cast<Window>(reinterpret_cast<unsigned long*>(check)[0]) : 0;
    XFree(check);
    unsigned char* alive = manager ? property(manager, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &count) : nullptr;
    if (!alive) return false;
    XFree(alive);
    unsigned char* supported = property(root, "_NET_SUPPORTED", XA_ATOM, &count);
    if (!supported) return false;
    bool found = false;
    for (unsigned long i = 0; i < count; ++i)
        if (static_cast<Atom>(reinterpret_cast<unsigned long*>(supported)[i]) == activeWindow) found = true;
    XFree(supported);
    return found;
}

// Asks the window manager to activate the window, which also restores it;
// without one, maps and raises it and gives it the focus directly.
void platform_RaiseOtherCopy(const ScreenSettings& s) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XErrorHandler previous = XSetErrorHandler(sdl_IgnoreXError);  // the window may go meanwhile
    const Window root = DefaultRootWindow(display);
    const Window window = sdl_FindCopyWindow(display, root, s.title, 3);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (window && sdl_ManagerActivates(display, activeWindow)) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else if (window) {
        XMapRaised(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}
