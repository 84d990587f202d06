// printable.h - text as a terminal shows it: on one line.
#pragma once

#include <string>

// `text` (UTF-8) made safe to show within one line: each control character
// as \n, \r, \t or \xHH, and each byte that starts no valid UTF-8
// character as \xHH, the way ls and git quote such names. Other text,
// Japanese included, stays as it is.
std::string cli_Printable(const std::string& text);
