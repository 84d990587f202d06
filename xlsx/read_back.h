// read_back.h - a finished workbook read back before it is put in place.
// libxlsxwriter does not check every write of its temporary files, so a
// full disk can leave a workbook whose zip is sound but whose sheets lost
// rows; only reading the file itself tells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads every part of the workbook at `path` to its end: each must inflate
// to the size and CRC its zip entry gives, and each XML part must end with
// the closing tag of the element it opens. `sheetRows[i]` is the count of
// rows that sheet i + 1 must hold (its header included). False when the
// file is not so, with `why` (and errno in `error` when a read failed).
bool xlsx_ReadBack(const std::string& path, const std::vector<std::uint64_t>& sheetRows, std::string& why,
                   int& error);
