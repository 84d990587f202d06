// text.h - the one text conversion export/ leaves to the platform: Shift-JIS
// as Windows' Notepad saves it (code page 932) into UTF-8, for a players'
// names file. iconv's "CP932" on Linux (text_posix.cpp), the system's own
// code page 932 on Windows (text_windows.cpp); CMake picks one.
#pragma once

#include <string>
#include <string_view>

// Decodes `bytes` from code page 932 into `utf8`. False when they are not
// whole CP932 text (a byte no character starts with, a lead byte without
// its trail); `utf8` is then empty.
bool text_Cp932ToUtf8(std::string_view bytes, std::string& utf8);
