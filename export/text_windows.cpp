// text_windows.cpp - CP932 text into UTF-8 with Windows' own code page 932.
#include "export/text.h"

#include <windows.h>

#include <climits>
#include <filesystem>

#include "export/files.h"

// MB_ERR_INVALID_CHARS makes a byte no character starts with, or a lead
// byte without its trail, fail the call instead of becoming U+30FB or "?".
// The UTF-16 to UTF-8 step is files_Utf8's, the one every part uses.
bool text_Cp932ToUtf8(std::string_view bytes, std::string& utf8) {
    utf8.clear();
    if (bytes.empty()) return true;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (size <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), size) != size) return false;
    utf8 = files_Utf8(std::filesystem::path(std::move(wide)));
    return true;
}
