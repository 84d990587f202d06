// names_input.h - export_fuzzer's names-file mode: an input that starts
// with kNamesInputMark is a players' names file (the bytes after the mark).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

constexpr std::uint8_t kNamesInputMark = 'N';

// Writes `bytes` as a names file in `folder`, reads it as the command does,
// and aborts when what was read breaks a promise of the reader's.
void fuzz_NamesFile(const std::uint8_t* bytes, std::size_t size, const std::filesystem::path& folder);
