// names_file.h - the players' names file the command is given (--names, or
// velkart736-names.txt beside a double-clicked .exe): read once, before the
// first slot, into what the records book shows beside the codes, with a
// line on standard error for what of it could not be read. A names file
// never stops an export, never changes the exit code and never touches a
// CSV: at worst the documents are written without names.
#pragma once

#include <cstddef>
#include <string>

#include "export/records_book.h"

// The most skipped lines said one by one; the others are counted in one
// line, so that a file of a million bad lines says 21.
constexpr std::size_t kNamesWarningsShown = 20;

// Reads the names file at `path` (UTF-8), saying on standard error each
// line skipped (the first kNamesWarningsShown) with its number and why,
// or why the file was not read at all, then how many names it gave. With
// `doubleClick`, the lines are a double-click's console's: no program name
// in front, the file by its name alone.
BookNames cli_ReadNames(const std::string& path, bool doubleClick);
