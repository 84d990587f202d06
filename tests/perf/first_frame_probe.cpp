// first_frame_probe.cpp - starts the tool (or bench-window's bare reference)
// and reports how long it took from the exec to the first frame of its menu
// on the X server: the moment the "終了" label's green ink can be read back
// from the window. It then kills the program at once, so the CPU time the
// program used (user + system, every thread) is that of its way to the
// first frame: a figure another load on the machine moves less.
// Usage: first_frame_probe PROGRAM FOLDER [ARGUMENT...]
//   (runs PROGRAM in FOLDER with the ARGUMENTs; prints "FRAME_MS CPU_MS")
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

static Window FindNamed(Display* display, Window parent, const char* name) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (!found) found = FindNamed(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

static int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame_probe PROGRAM FOLDER [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (chdir(argv[2]) != 0) _exit(127);
        argv[2] = argv[1];
        execv(argv[1], argv + 2);
        _exit(127);
    }
    double ms = -1;
    Window window = 0;
    while (ms < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        if (!window) window = FindNamed(display, DefaultRootWindow(display), "Velkart736");
        if (window) {
            XImage* image = XGetImage(display, window, 240, 20, 32, 16, AllPlanes, ZPixmap);
            if (image) {
                for (int y = 0; y < 16 && ms < 0; ++y)
                    for (int x = 0; x < 32 && ms < 0; ++x)
                        if (XGetPixel(image, x, y) == 0x00C800)
                            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                XDestroyImage(image);
            }
        }
        usleep(200);
    }
    kill(child, SIGKILL);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    const double cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    XCloseDisplay(display);
    if (ms < 0) {
        std::fprintf(stderr, "first_frame_probe: no menu frame within 10 s\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", ms, cpuMs);
    return 0;
}
