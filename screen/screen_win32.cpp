// screen_win32.cpp - the screen layer on Windows: Win32 and GDI only, so the
// .exe needs no DLL beside it.
//   Initialize/Shutdown   one copy per title (FindWindow on the window class,
//                         and a named mutex for two copies started together)
//   PumpMessages          close requests ignored; WM_QUIT or a destroyed
//                         window ends the loop
//   drawing               32-bit DIB-section back buffer, copied to a front
//                         buffer by Present and blitted to the window
//   text                  CP932 -> UTF-16 per character, GDI "ＭＳ ゴシック",
//                         8/16-pixel cells (6/12 for the 12-pixel font)
//   input                 presses latched per pump, so short clicks count
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#undef DrawText  // windows.h maps it to DrawTextA/W; ours is the layer's own

#include "screen/screen.h"
#include "screen/screen_backend.h"

#include <cstring>
#include <string>
#include <vector>

struct Win32Font {
    HFONT face;      // the weight asked for, or the regular weight when struck twice
    int size;        // full-width cell; half-width cells are half of it
    int strikeTwice; // 1: the weight is drawn as the regular face twice, 1 px apart
};

// Mouse buttons and the key range CheckAnyInput scans, as virtual-key codes.
constexpr int kFirstKey = 0x08, kLastKey = 0xFE;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// "ＭＳ ゴシック", the face the menus were laid out for.
static const wchar_t kDefaultFace[] = L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";

static HWND window = nullptr;
static std::wstring className;
static HANDLE singleCopy = nullptr;  // held for the process's life; Windows drops it even after a crash
static int windowGone = 0, quitReceived = 0;
static HDC backDc = nullptr, frontDc = nullptr;
static HBITMAP backBitmap = nullptr, frontBitmap = nullptr;
static HGDIOBJ backOldBitmap = nullptr, frontOldBitmap = nullptr;
static std::uint32_t* backPixels = nullptr;  // BGRA, top-down, kScreenWidth per row
static std::vector<Win32Font> fonts;         // index = handle; 0 is the default font
static int active = 0;  // foreground and not minimised, as the last pump saw it
static int mouseX = 0, mouseY = 0;
static int buttonsHeld = 0, buttonsPressed = 0;  // pressed: went down since the last pump
static int keyPressed = 0;
// A key or button counts as held only once it has been seen up or seen going
// down, so one held from before the program started is not a press.
static bool armed[256] = {};
static int keysScanned = 0, firstKeyHeld = 0;  // one key scan per pump, done on demand

// Milliseconds since Windows started; 64 bits, so no wrap after 49 days.
std::uint64_t screen_Milliseconds() { return GetTickCount64(); }

// The system sleep; a negative wait is none.
void SleepMilliseconds(int ms) { Sleep(ms < 0 ? 0u : static_cast<DWORD>(ms)); }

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

// The key's state now, counting it as held only once armed.
static bool win32_Held(int vk) {
    const bool down = (GetAsyncKeyState(vk) & 0x8000) != 0;
    if (!down) armed[vk] = true;
    return down && armed[vk];
}

// GetAsyncKeyState reads the physical buttons; the user's left is the
// physical right while the buttons are swapped.
static int win32_ReadButtons() {
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int held = 0;
    if (win32_Held(swapped ? VK_RBUTTON : VK_LBUTTON)) held |= kMouseLeft;
    if (win32_Held(swapped ? VK_LBUTTON : VK_RBUTTON)) held |= kMouseRight;
    if (win32_Held(VK_MBUTTON)) held |= kMouseMiddle;
    return held;
}

// The logical button's virtual key, for arming it when its message comes.
static int win32_ButtonKey(int bit) {
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    if (bit == kMouseLeft) return swapped ? VK_RBUTTON : VK_LBUTTON;
    if (bit == kMouseRight) return swapped ? VK_LBUTTON : VK_RBUTTON;
    return VK_MBUTTON;
}

// The window's messages: close requests, repaints, presses to latch.
static LRESULT CALLBACK win32_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:  // close box, Alt+F4 and the system menu's Close all come here
        if (!screen_Settings().userCloseEnabled) return 0;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        windowGone = 1;
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers the whole client area
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (frontDc) BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, frontDc, 0, 0, SRCCOPY);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        // Alt or F10 alone would enter the menu loop and stop the program
        // until the next key; Alt+Space still opens the system menu.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const int bit = message == WM_LBUTTONDOWN ? kMouseLeft : message == WM_RBUTTONDOWN ? kMouseRight
                                                                                           : kMouseMiddle;
        armed[win32_ButtonKey(bit)] = true;
        buttonsPressed |= bit;
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!(lParam & (1 << 30)) && wParam >= kFirstKey && wParam <= kLastKey) {  // not a repeat
            armed[wParam] = true;
            if (!keyPressed) keyPressed = static_cast<int>(wParam);
        }
        break;  // on to DefWindowProc, which turns Alt+F4 into WM_CLOSE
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
    HGDIOBJ old = SelectObject(backDc, face);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(backDc, character, 1, &extent);
    SelectObject(backDc, old);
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
    Win32Font font = {asked, size, 0};
    if (weight > FW_NORMAL &&
        (win32_Extent(asked, L"A") > size / 2 || win32_Extent(asked, L"\u3042") > size)) {
        HFONT regular = win32_CreateFace(face, size, FW_NORMAL);
        if (regular) {
            DeleteObject(asked);
            font = {regular, size, 1};
        }
    }
    fonts.push_back(font);
    return static_cast<int>(fonts.size()) - 1;
}

// Opens the centred window unless a window of our class already exists.
int Initialize() {
    const ScreenSettings& s = screen_Settings();
    if (window) return -1;
    className = win32_Widen(s.title);
    if (className.empty()) return -1;  // a class needs a name
    if (FindWindowW(className.c_str(), nullptr)) return -1;  // another copy runs
    // Two copies started at the same instant both find no window yet.
    singleCopy = CreateMutexW(nullptr, FALSE, (L"Local\\" + className + L".one-copy").c_str());
    if (!singleCopy || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (singleCopy) CloseHandle(singleCopy);
        singleCopy = nullptr;
        className.clear();
        return -1;
    }

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win32_WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = className.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return -1;

    backDc = win32_MakeBuffer(&backBitmap, &backOldBitmap, &backPixels);
    frontDc = win32_MakeBuffer(&frontBitmap, &frontOldBitmap, nullptr);
    if (!backDc || !frontDc || win32_OpenFont(kDefaultFace, 16, 600) != 0) {
        Shutdown();
        return -1;
    }
    SetBkMode(backDc, TRANSPARENT);
    SetTextAlign(backDc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ClearScreen(nullptr);
    BitBlt(frontDc, 0, 0, kScreenWidth, kScreenHeight, backDc, 0, 0, SRCCOPY);

    RECT frame = {0, 0, kScreenWidth, kScreenHeight};
    AdjustWindowRect(&frame, kWindowStyle, FALSE);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    window = CreateWindowExW(0, className.c_str(), className.c_str(), kWindowStyle, x < 0 ? 0 : x,
                             y < 0 ? 0 : y, width, height, nullptr, nullptr, instance, nullptr);
    if (!window) {
        Shutdown();
        return -1;
    }
    windowGone = 0;
    quitReceived = 0;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    active = GetForegroundWindow() == window ? 1 : 0;
    return 0;
}

// Closes the window and frees the fonts and both buffers.
int Shutdown() {
    for (Win32Font& font : fonts) DeleteObject(font.face);
    fonts.clear();
    win32_FreeBuffer(&backDc, &backBitmap, &backOldBitmap);
    win32_FreeBuffer(&frontDc, &frontBitmap, &frontOldBitmap);
    backPixels = nullptr;
    if (window && !windowGone) DestroyWindow(window);
    window = nullptr;
    if (!className.empty()) UnregisterClassW(className.c_str(), GetModuleHandleW(nullptr));
    className.clear();
    if (singleCopy) CloseHandle(singleCopy);
    singleCopy = nullptr;
    return 0;
}

// Handles what is queued, then reads the buttons and the cursor once.
int PumpMessages() {
    if (!window) return -1;
    buttonsPressed = 0;
    keyPressed = 0;
    keysScanned = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitReceived = 1;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Read once a pump, as the other backends do: the menu asks 13 times a
    // pass, and each answer would otherwise cost two calls into the system.
    active = GetForegroundWindow() == window && !IsIconic(window) ? 1 : 0;
    buttonsHeld = win32_ReadButtons();
    POINT cursor;
    if (GetCursorPos(&cursor) && ScreenToClient(window, &cursor)) {
        mouseX = static_cast<int>(cursor.x);
        mouseY = static_cast<int>(cursor.y);
    }
    return quitReceived || windowGone ? -1 : 0;
}

// Drawing always goes to the back buffer; only that choice is accepted.
int SelectBackBuffer(int screen) { return screen == kBackBuffer ? 0 : -1; }

// Keeps the frame for WM_PAINT and shows it at once.
int Present() {
    if (!window || windowGone || !backDc) return -1;
    GdiFlush();
    BitBlt(frontDc, 0, 0, kScreenWidth, kScreenHeight, backDc, 0, 0, SRCCOPY);
    HDC dc = GetDC(window);
    if (!dc) return -1;
    const BOOL ok = BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, frontDc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return ok ? 0 : -1;
}

// ShowCursor keeps a counter; step it until the cursor is as asked.
int SetCursorVisible(int visible) {
    for (int steps = 0; steps < 64; ++steps) {
        const int count = ShowCursor(visible ? TRUE : FALSE);
        if (visible ? count >= 0 : count < 0) return 0;
    }
    return -1;
}

// Fills a rectangle of the back buffer, clipped to it; the DIB's BGRA
// pixels are the colour's own layout.
static void win32_Fill(int x1, int y1, int x2, int y2, ScreenColor color) {
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > kScreenWidth) x2 = kScreenWidth;
    if (y2 > kScreenHeight) y2 = kScreenHeight;
    for (int y = y1; y < y2; ++y) {
        std::uint32_t* row = backPixels + static_cast<size_t>(y) * kScreenWidth;
        for (int x = x1; x < x2; ++x) row[x] = color;
    }
}

// The whole back buffer to black.
int ClearScreen(const void* area) {
    if (area || !backPixels) return -1;
    GdiFlush();  // text still queued in GDI must land before, not after
    win32_Fill(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0));
    return 0;
}

// A filled box, or its one-pixel outline; far edges exclusive.
int FillBox(int x1, int y1, int x2, int y2, ScreenColor color, int filled) {
    if (!backPixels) return -1;
    GdiFlush();
    if (filled) {
        win32_Fill(x1, y1, x2, y2, color);
        return 0;
    }
    if (x2 <= x1 || y2 <= y1) return 0;
    win32_Fill(x1, y1, x2, y1 + 1, color);
    win32_Fill(x1, y2 - 1, x2, y2, color);
    win32_Fill(x1, y1, x1 + 1, y2, color);
    win32_Fill(x2 - 1, y1, x2, y2, color);
    return 0;
}

// The first byte of a two-byte Shift-JIS character.
static bool win32_IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Each character at its own cell: the face's advance never moves the next.
static int win32_DrawString(int x, int y, const char* text, ScreenColor color, int font) {
    if (!backDc || !text || font < 0 || static_cast<size_t>(font) >= fonts.size()) return -1;
    const Win32Font& f = fonts[static_cast<size_t>(font)];
    HGDIOBJ old = SelectObject(backDc, f.face);
    SetTextColor(backDc, RGB(color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF));
    for (const char* p = text; *p;) {
        const int length = win32_IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
        wchar_t character[2] = {};
        if (MultiByteToWideChar(932, 0, p, length, character, 2) == 1 && character[0] > 0x20) {
            TextOutW(backDc, x, y, character, 1);
            if (f.strikeTwice) TextOutW(backDc, x + 1, y, character, 1);
        }
        x += length == 2 ? f.size : f.size / 2;
        p += length;
    }
    SelectObject(backDc, old);
    return 0;
}

// Text in the default font; there is no edge to draw.
int DrawText(int x, int y, const char* text, ScreenColor color, ScreenColor /*edgeColor*/) {
    return win32_DrawString(x, y, text, color, kDefaultFont);
}

// A new font handle; only face, size and thickness matter here.
int CreateFontHandle(const char* face, int size, int thickness, int /*type*/, int /*charSet*/,
                     int /*edgeSize*/, int /*italic*/, int handle) {
    // A null face and -1s take the default font's settings.
    if (handle != -1 || fonts.empty()) return -1;
    const std::wstring named = face ? win32_Widen(face) : std::wstring();
    const wchar_t* faceName = named.empty() ? kDefaultFace : named.c_str();
    return win32_OpenFont(faceName, size == -1 ? 16 : size, (thickness == -1 ? 6 : thickness) * 100);
}

// Horizontal text in one of the fonts made so far.
int DrawTextWithFont(int x, int y, const char* text, ScreenColor color, int font,
                     ScreenColor /*edgeColor*/, int vertical) {
    if (vertical) return -1;
    return win32_DrawString(x, y, text, color, font);
}

// The cursor as the last pump read it, in client pixels.
int GetMousePosition(int* x, int* y) {
    if (x) *x = mouseX;
    if (y) *y = mouseY;
    return 0;
}

// Buttons held now or pressed since the last pump.
int GetMouseButtons() { return buttonsHeld | buttonsPressed; }

// The first held key, scanned at most once a pump: 247 calls per pass of
// the menu would cost more than the pass itself.
static int win32_FirstKeyHeld() {
    if (keysScanned) return firstKeyHeld;
    keysScanned = 1;
    firstKeyHeld = 0;
    for (int vk = kFirstKey; vk <= kLastKey; ++vk) {
        if (win32_Held(vk) && !firstKeyHeld) firstKeyHeld = vk;  // go on: the scan arms the rest
    }
    return firstKeyHeld;
}

// A held or just-pressed key (its virtual-key code), else -1 for a
// button over the active window's client area, else 0.
int CheckAnyInput(int mask) {
    if (mask & kInputKeys) {
        if (int code = win32_FirstKeyHeld()) return code;
        if (keyPressed) return keyPressed;
    }
    if ((mask & kInputMouse) && (buttonsHeld | buttonsPressed) && IsWindowActive() &&
        mouseX >= 0 && mouseX < kScreenWidth && mouseY >= 0 && mouseY < kScreenHeight)
        return -1;
    return 0;
}

// Foreground and not minimised, as of the last pump.
int IsWindowActive() { return window && !windowGone && active ? 1 : 0; }
