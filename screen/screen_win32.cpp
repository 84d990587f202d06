// screen_win32.cpp - the platform interface on Windows: Win32 and GDI only,
// so the .exe needs no DLL beside it.
//   open/close            one copy per title (FindWindow on the window class,
//                         and a named mutex for two copies started together);
//                         a second copy brings the first's window forward
//   pump                  at most one round of messages a millisecond; close
//                         requests ignored; WM_QUIT or a destroyed window
//                         ends the loop
//   block                 MsgWaitForMultipleObjectsEx
//   drawing               32-bit DIB-section back buffer, copied to a front
//                         buffer by Present and blitted to the window
//   text                  CP932 -> UTF-16 per character, GDI "ＭＳ ゴシック"
//   input                 the window's own messages, so keys count only
//                         while it has the focus, their scan codes mapped to
//                         USB HID usage IDs; the mouse is captured while a
//                         button is held; pads through winmm, probed after
//                         the first frame
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <mmsystem.h>
#undef DrawText  // windows.h maps it to DrawTextA/W; ours is the layer's own

#include "screen/screen.h"
#include "screen/screen_backend.h"

#include <cstring>
#include <string>
#include <vector>

struct Win32Font {
    HFONT face;      // the weight asked for, or the regular weight when struck twice
    int strikeTwice; // 1: the weight is drawn as the regular face twice, 1 px apart
};

struct Win32Pad {
    UINT id;
    bool hasPov;
};

// Everything the backend holds between calls, reset by assignment.
struct Win32State {
    HWND window = nullptr;
    std::wstring className;
    HANDLE singleCopy = nullptr;  // held for the process's life; Windows drops it even after a crash
    int windowGone = 0;
    HDC backDc = nullptr, frontDc = nullptr;
    HBITMAP backBitmap = nullptr, frontBitmap = nullptr;
    HGDIOBJ backOldBitmap = nullptr, frontOldBitmap = nullptr;
    std::uint32_t* backPixels = nullptr;  // BGRA, top-down, kScreenWidth per row
    std::vector<Win32Font> fonts;         // index = handle; 0 is the default font
    int padsProbed = 0;
    std::vector<Win32Pad> pads;           // the joysticks found plugged in
    std::uint64_t padsReadMs = 0, padsProbedMs = 0;
};

static Win32State w32;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// "ＭＳ ゴシック", the face the menus were laid out for.
static const wchar_t kDefaultFace[] = L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
// Pads send no messages, so with one plugged in its buttons are read this
// often, and the joysticks are probed again for one plugged in later.
constexpr int kPadReadMs = 16, kPadProbeMs = 5000;

// Milliseconds from the performance counter: GetTickCount moves in 16 ms
// steps, too coarse for a pump that goes by the millisecond.
std::uint64_t platform_Milliseconds() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart) / (static_cast<std::uint64_t>(frequency.QuadPart) / 1000u);
}

int platform_DoubleClickMs() { return static_cast<int>(GetDoubleClickTime()); }

// Looks for plugged-in joysticks; the first look comes after the first
// frame, so winmm's start costs start-up nothing.
static void win32_ProbePads() {
    w32.padsProbed = 1;
    w32.padsProbedMs = platform_Milliseconds();
    w32.pads.clear();
    const UINT count = joyGetNumDevs();
    for (UINT id = 0; id < count && id < 16; ++id) {
        JOYINFOEX info = {};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNBUTTONS;
        JOYCAPSW caps = {};
        if (joyGetPosEx(id, &info) != JOYERR_NOERROR || joyGetDevCapsW(id, &caps, sizeof caps) != JOYERR_NOERROR)
            continue;
        w32.pads.push_back({id, (caps.wCaps & JOYCAPS_HASPOV) != 0});
    }
}

// The directions of a point-of-view hat, in hundredths of a degree
// clockwise from up; diagonals hold two.
static unsigned win32_PovDirections(DWORD pov) {
    if (pov == JOY_POVCENTERED || pov >= 36000) return 0;
    unsigned directions = 0;
    if (pov > 27000 || pov < 9000) directions |= kPadUp;
    if (pov > 0 && pov < 18000) directions |= kPadRight;
    if (pov > 9000 && pov < 27000) directions |= kPadDown;
    if (pov > 18000) directions |= kPadLeft;
    return directions;
}

// Feeds the pads' buttons and hats, at most every kPadReadMs.
static void win32_ReadPads() {
    if (!w32.padsProbed) return;
    const std::uint64_t now = platform_Milliseconds();
    if (now - w32.padsProbedMs >= kPadProbeMs) win32_ProbePads();
    if (w32.pads.empty() || now - w32.padsReadMs < kPadReadMs) return;
    w32.padsReadMs = now;
    std::uint32_t buttons = 0;
    unsigned directions = 0;
    for (const Win32Pad& pad : w32.pads) {
        JOYINFOEX info = {};
        info.dwSize = sizeof info;
        info.dwFlags = JOY_RETURNBUTTONS | (pad.hasPov ? JOY_RETURNPOV : 0);
        if (joyGetPosEx(pad.id, &info) != JOYERR_NOERROR) continue;
        buttons |= static_cast<std::uint32_t>(info.dwButtons);
        if (pad.hasPov) directions |= win32_PovDirections(info.dwPOV);
    }
    screen_FeedPads(buttons, directions);
}

void platform_Block(int ms) {
    if (ms <= 0) return;
    if (!w32.padsProbed && w32.window) win32_ProbePads();
    const int wait = !w32.pads.empty() && ms > kPadReadMs ? kPadReadMs : ms;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(wait), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void platform_Sleep(int ms) { Sleep(static_cast<DWORD>(ms)); }

// A NUL-terminated Shift-JIS text to UTF-16 through code page 932 itself,
// whatever the system's ANSI code page is.
static std::wstring win32_Widen(const char* text) {
    const int length = static_cast<int>(std::strlen(text));
    const int needed = length ? MultiByteToWideChar(932, 0, text, length, nullptr, 0) : 0;
    if (needed <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(932, 0, text, length, out.data(), needed);
    return out;
}

// The client-area point a mouse message carries; negative outside the
// client area while the mouse is captured.
static int win32_X(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
static int win32_Y(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// USB HID usage IDs by set-1 scan code (the code a key message carries in
// bits 16-23), and for the codes the extended flag (bit 24) changes.
static const unsigned char kUsageByScanCode[0x80] = {
    0, 41, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 42, 43,          // 00 Esc 1-0 - = BS Tab
    20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48, 40, 224, 4, 22,          // 10 Q-P [ ] Enter Ctrl A S
    7, 9, 10, 11, 13, 14, 15, 51, 52, 53, 225, 49, 29, 27, 6, 25,           // 20 D-L ; ' ` Shift \ Z X C V
    5, 17, 16, 54, 55, 56, 229, 85, 226, 44, 57, 58, 59, 60, 61, 62,        // 30 B N M , . / Shift KP* Alt Space Caps F1-F5
    63, 64, 65, 66, 67, 83, 71, 95, 96, 97, 86, 92, 93, 94, 87, 89,         // 40 F6-F10 Num Scroll KP7-9 - KP4-6 + KP1
    90, 91, 98, 99, 0, 0, 100, 68, 69, 103, 0, 0, 0, 0, 0, 0,               // 50 KP2 KP3 KP0 KP. <> F11 F12 KP=
    0, 0, 0, 0, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 0,   // 60 F13-F23
    136, 0, 0, 135, 0, 0, 0, 0, 0, 138, 0, 139, 0, 137, 0, 0,               // 70 Kana Ro Henkan Muhenkan Yen
};

struct ExtendedKey {
    unsigned char scanCode, usage;
};
static const ExtendedKey kExtendedUsages[] = {
    {0x1C, 88},  {0x1D, 228}, {0x35, 84},  {0x37, 70},  {0x38, 230}, {0x47, 74}, {0x48, 82},
    {0x49, 75},  {0x4B, 80},  {0x4D, 79},  {0x4F, 77},  {0x50, 81},  {0x51, 78}, {0x52, 73},
    {0x53, 76},  {0x5B, 227}, {0x5C, 231}, {0x5D, 101},
};

// The key a message is about, in the code set every backend answers.
static int win32_KeyCode(LPARAM lParam) {
    const unsigned scanCode = static_cast<unsigned>(lParam >> 16) & 0xFF;
    if (lParam & (1 << 24)) {
        for (const ExtendedKey& key : kExtendedUsages)
            if (key.scanCode == scanCode) return key.usage;
        return kKeyOther;
    }
    const int usage = scanCode < 0x80 ? kUsageByScanCode[scanCode] : 0;
    return usage ? usage : kKeyOther;
}

// The window's messages: close requests, repaints, and the input the core
// is fed.
static LRESULT CALLBACK win32_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:  // close box, Alt+F4 and the system menu's Close all come here
        if (!screen_Settings().userCloseEnabled) return 0;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        w32.windowGone = 1;
        screen_FeedQuit();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (w32.frontDc) BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, w32.frontDc, 0, 0, SRCCOPY);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        // Alt or F10 alone would enter the menu loop and stop the program
        // until the next key; Alt+Space still opens the system menu.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
        break;
    case WM_SETFOCUS:
        screen_FeedFocus(true);
        return 0;
    case WM_KILLFOCUS:
        screen_FeedFocus(false);
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED) screen_FeedMinimized(wParam == SIZE_MINIMIZED);
        return 0;
    case WM_MOUSEMOVE:
        screen_FeedPointer(win32_X(lParam), win32_Y(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        // The messages name the user's buttons, swapped or not. Captured,
        // the window hears the release wherever the pointer is by then.
        const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        const int bit = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP   ? kMouseLeft
                        : message == WM_RBUTTONDOWN || message == WM_RBUTTONUP ? kMouseRight
                                                                               : kMouseMiddle;
        if (down && GetCapture() != hwnd) SetCapture(hwnd);
        screen_FeedButton(bit, down, win32_X(lParam), win32_Y(lParam));
        if (!down && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Taken away with a button still down: its release will not come.
        if (reinterpret_cast<HWND>(lParam) != hwnd) screen_FeedButtonsLost();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!(lParam & (1 << 30))) screen_FeedKey(win32_KeyCode(lParam), true);  // not a repeat
        break;  // on to DefWindowProc, which turns Alt+F4 into WM_CLOSE
    case WM_KEYUP:
    case WM_SYSKEYUP:
        screen_FeedKey(win32_KeyCode(lParam), false);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A 32-bit top-down DIB section selected into its own memory DC.
static HDC win32_MakeBuffer(HBITMAP* bitmap, HGDIOBJ* oldBitmap, std::uint32_t** pixels) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kScreenWidth;
    info.bmiHeader.biHeight = -kScreenHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    *bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!*bitmap) {
        DeleteDC(dc);
        return nullptr;
    }
    *oldBitmap = SelectObject(dc, *bitmap);
    if (pixels) *pixels = static_cast<std::uint32_t*>(bits);
    return dc;
}

// Releases a buffer made by win32_MakeBuffer; safe on one never made.
static void win32_FreeBuffer(HDC* dc, HBITMAP* bitmap, HGDIOBJ* oldBitmap) {
    if (*dc) {
        SelectObject(*dc, *oldBitmap);
        DeleteDC(*dc);
    }
    if (*bitmap) DeleteObject(*bitmap);
    *dc = nullptr;
    *bitmap = nullptr;
    *oldBitmap = nullptr;
}

// The width GDI gives one character of the font.
static int win32_Extent(HFONT face, const wchar_t* character) {
    HGDIOBJ old = SelectObject(w32.backDc, face);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(w32.backDc, character, 1, &extent);
    SelectObject(w32.backDc, old);
    return static_cast<int>(extent.cx);
}

// A Japanese fixed-pitch face, aliased, "size" pixels to the em.
static HFONT win32_CreateFace(const wchar_t* face, int size, int weight) {
    return CreateFontW(-size, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, face);
}

// Opens the face at a size and weight. Synthesised bold can widen each
// character past its cell; then the regular weight drawn twice, one pixel
// apart, gives the same thickness and keeps the cells.
static int win32_OpenFont(const wchar_t* face, int size, int weight) {
    HFONT asked = win32_CreateFace(face, size, weight);
    if (!asked) return -1;
    Win32Font font = {asked, 0};
    if (weight > FW_NORMAL &&
        (win32_Extent(asked, L"A") > size / 2 || win32_Extent(asked, L"\u3042") > size)) {
        HFONT regular = win32_CreateFace(face, size, FW_NORMAL);
        if (regular) {
            DeleteObject(asked);
            font = {regular, 1};
        }
    }
    w32.fonts.push_back(font);
    return 0;
}

// A null face is the default, "ＭＳ ゴシック".
int platform_OpenFont(int handle, const char* face, int size, int weight) {
    if (!w32.backDc || handle != static_cast<int>(w32.fonts.size())) return -1;
    const std::wstring named = face ? win32_Widen(face) : std::wstring();
    return win32_OpenFont(named.empty() ? kDefaultFace : named.c_str(), size, weight);
}

// Opens the centred window unless a window of our class already exists.
PlatformOpen platform_Open(const ScreenSettings& s) {
    if (w32.window) return kPlatformFailed;
    w32 = Win32State{};
    w32.className = win32_Widen(s.title);
    if (w32.className.empty()) return kPlatformFailed;  // a class needs a name
    if (FindWindowW(w32.className.c_str(), nullptr)) return kPlatformAnotherCopy;
    // Two copies started at the same instant both find no window yet.
    w32.singleCopy = CreateMutexW(nullptr, FALSE, (L"Local\\" + w32.className + L".one-copy").c_str());
    if (!w32.singleCopy || GetLastError() == ERROR_ALREADY_EXISTS) {
        const bool another = w32.singleCopy != nullptr;
        if (w32.singleCopy) CloseHandle(w32.singleCopy);
        w32.singleCopy = nullptr;
        w32.className.clear();
        return another ? kPlatformAnotherCopy : kPlatformFailed;
    }

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win32_WindowProc;
    wc.hInstance = instance;
    // The .exe's own icon (resource 1, the one Explorer shows), so the title
    // bar and the taskbar match it; the stock one when the .exe has none.
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = w32.className.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        platform_Close();
        return kPlatformFailed;
    }

    w32.backDc = win32_MakeBuffer(&w32.backBitmap, &w32.backOldBitmap, &w32.backPixels);
    w32.frontDc = win32_MakeBuffer(&w32.frontBitmap, &w32.frontOldBitmap, nullptr);
    if (!w32.backDc || !w32.frontDc ||
        platform_OpenFont(kDefaultFont, nullptr, kDefaultFontSize, kDefaultFontWeight) != 0) {
        platform_Close();
        return kPlatformFailed;
    }
    SetBkMode(w32.backDc, TRANSPARENT);
    SetTextAlign(w32.backDc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    platform_FillBox(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0));
    BitBlt(w32.frontDc, 0, 0, kScreenWidth, kScreenHeight, w32.backDc, 0, 0, SRCCOPY);

    RECT frame = {0, 0, kScreenWidth, kScreenHeight};
    AdjustWindowRect(&frame, kWindowStyle, FALSE);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    w32.window = CreateWindowExW(0, w32.className.c_str(), w32.className.c_str(), kWindowStyle, x < 0 ? 0 : x,
                             y < 0 ? 0 : y, width, height, nullptr, nullptr, instance, nullptr);
    if (!w32.window) {
        platform_Close();
        return kPlatformFailed;
    }
    ShowWindow(w32.window, SW_SHOW);
    UpdateWindow(w32.window);
    screen_FeedFocus(GetFocus() == w32.window);
    return kPlatformOpened;
}

// The running copy's window, found by its class: restored if minimised,
// put on top, then made the foreground window. Windows lets a process that
// is itself the foreground one (as a copy just started by the user is)
// hand that on. Going topmost and back puts the window on top even where
// the foreground is refused, and under Wine, which thinks its window in
// front still when another X client's window covers it.
void platform_RaiseOtherCopy(const ScreenSettings& s) {
    const std::wstring className = win32_Widen(s.title);
    HWND other = className.empty() ? nullptr : FindWindowW(className.c_str(), nullptr);
    if (!other) return;
    if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(other, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(other);
}

// Closes the window and frees the fonts and both buffers.
int platform_Close() {
    for (Win32Font& font : w32.fonts) DeleteObject(font.face);
    win32_FreeBuffer(&w32.backDc, &w32.backBitmap, &w32.backOldBitmap);
    win32_FreeBuffer(&w32.frontDc, &w32.frontBitmap, &w32.frontOldBitmap);
    if (w32.window && !w32.windowGone) DestroyWindow(w32.window);
    if (!w32.className.empty()) UnregisterClassW(w32.className.c_str(), GetModuleHandleW(nullptr));
    if (w32.singleCopy) CloseHandle(w32.singleCopy);
    w32 = Win32State{};
    return 0;
}

// Handles what is queued; within the same millisecond as the last pump it
// answers from the state that pump left, so an export's many pumps cost
// nothing under Wine, where each look at the queue asks the server.
int platform_Pump() {
    if (!w32.window) return -1;
    if (screen_PumpFromLatch()) return 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            screen_FeedQuit();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    win32_ReadPads();
    return 0;
}

// Keeps the frame for WM_PAINT and shows it at once.
int platform_Present() {
    if (!w32.window || w32.windowGone || !w32.backDc) return -1;
    GdiFlush();
    BitBlt(w32.frontDc, 0, 0, kScreenWidth, kScreenHeight, w32.backDc, 0, 0, SRCCOPY);
    HDC dc = GetDC(w32.window);
    if (!dc) return -1;
    const BOOL ok = BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, w32.frontDc, 0, 0, SRCCOPY);
    ReleaseDC(w32.window, dc);
    return ok ? 0 : -1;
}

// ShowCursor keeps a counter; step it until the cursor is as asked.
int platform_SetCursorVisible(int visible) {
    for (int steps = 0; steps < 64; ++steps) {
        const int count = ShowCursor(visible ? TRUE : FALSE);
        if (visible ? count >= 0 : count < 0) return 0;
    }
    return -1;
}

// The DIB's BGRA pixels are the colour's own layout. Text still queued in
// GDI must land before the fill, not after.
int platform_FillBox(int x1, int y1, int x2, int y2, ScreenColor color) {
    if (!w32.backPixels) return -1;
    GdiFlush();
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* row = w32.backPixels + static_cast<size_t>(y) * kScreenWidth;
        for (int x = x1; x < x2; ++x) row[x] = color;
    }
    return 0;
}

struct Win32TextRun {
    int y;
    const Win32Font* font;
};

// One character at its own cell: the face's advance never moves the next.
static void win32_DrawCell(const char* bytes, std::size_t length, int x, void* context) {
    const Win32TextRun& run = *static_cast<const Win32TextRun*>(context);
    wchar_t character[2] = {};
    if (MultiByteToWideChar(932, 0, bytes, static_cast<int>(length), character, 2) != 1 || character[0] <= 0x20)
        return;
    TextOutW(w32.backDc, x, run.y, character, 1);
    if (run.font->strikeTwice) TextOutW(w32.backDc, x + 1, run.y, character, 1);
}

int platform_DrawText(int font, int cellSize, int x, int y, const char* text, ScreenColor color) {
    if (!w32.backDc || static_cast<size_t>(font) >= w32.fonts.size()) return -1;
    const Win32Font& f = w32.fonts[static_cast<size_t>(font)];
    HGDIOBJ old = SelectObject(w32.backDc, f.face);
    SetTextColor(w32.backDc, RGB(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF));
    Win32TextRun run = {y, &f};
    screen_WalkCells(text, x, cellSize, win32_DrawCell, &run);
    SelectObject(w32.backDc, old);
    return 0;
}
