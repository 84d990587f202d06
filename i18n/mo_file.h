// mo_file.h - a message catalog as msgfmt writes it (a .mo file), read in
// place where it lies in memory: Windows keeps it as a resource of the .exe.
#pragma once

#include <cstdint>

// A catalog's bytes and its two tables of (length, offset) pairs; a count
// of 0 finds nothing.
struct MoCatalog {
    const unsigned char* bytes = nullptr;
    std::uint32_t size = 0, count = 0, originals = 0, translations = 0;
};

// `size` bytes at `bytes` as a catalog, or one that finds nothing when its
// header and tables do not lie inside them.
MoCatalog mo_Open(const unsigned char* bytes, std::uint32_t size);
// Whether every original and translation of an opened catalog lies
// NUL-terminated inside its bytes: glibc's own reader checks only the
// tables, so a catalog cut short would have it answer bytes past the file.
bool mo_Whole(const MoCatalog& catalog);
// The translation of `message`: every form of it, NUL-separated, `*length`
// bytes in all without the final NUL; nullptr when the catalog lacks it.
// "" finds the catalog's header.
const char* mo_Find(const MoCatalog& catalog, const char* message, std::uint32_t* length);
// Form `index` of the `length` bytes of forms mo_Find answered, or nullptr
// when there is no such form or it is empty.
const char* mo_Form(const char* forms, std::uint32_t length, int index);
