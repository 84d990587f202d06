// printable.h - text as a terminal shows it: on one line, in columns.
#pragma once

#include <cstddef>
#include <string>

// `text` (UTF-8) made safe to show within one line: each control character
// as \n, \r, \t or \xHH, and each byte that starts no valid UTF-8
// character as \xHH, the way ls and git quote such names. Other text,
// Japanese included, stays as it is.
std::string cli_Printable(const std::string& text);
// The columns `text` (UTF-8) takes on a terminal: two for a wide
// (Japanese) character, one for any other.
std::size_t cli_Columns(const std::string& text);
// `text` followed by spaces up to `columns` columns (none when it is wider).
std::string cli_PadRight(const std::string& text, std::size_t columns);
// Spaces, then `text`, up to `columns` columns.
std::string cli_PadLeft(const std::string& text, std::size_t columns);
