// i18n_windows.cpp - the messages on Windows: the Japanese catalog (ja.mo,
// as msgfmt writes it) is a resource of the .exe, read in place by a
// binary search of its sorted messages, on a Windows whose UI language is
// Japanese. mingw-w64 has no libintl, and one .exe needs no more than this.
#include "i18n/i18n.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

struct Catalog {
    const unsigned char* bytes = nullptr;
    std::uint32_t size = 0, count = 0, originals = 0, translations = 0;
};

Catalog catalog;

std::uint32_t word(std::uint32_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, catalog.bytes + offset, sizeof value);
    return value;
}

// The string the (length, offset) pair at `entry` names, or nullptr when it
// does not lie NUL-terminated inside the catalog.
const char* stringAt(std::uint32_t entry) {
    const std::uint32_t length = word(entry), offset = word(entry + 4);
    if (offset >= catalog.size || length >= catalog.size - offset || catalog.bytes[offset + length] != 0) return nullptr;
    return reinterpret_cast<const char*>(catalog.bytes + offset);
}

// Takes the resource as the catalog if its header and tables fit in it.
void useCatalog(const unsigned char* bytes, std::uint32_t size) {
    catalog = {bytes, size, 0, 0, 0};
    constexpr std::uint32_t kMagic = 0x950412de, kHeaderSize = 28;
    if (size < kHeaderSize || word(0) != kMagic) return;
    const std::uint32_t count = word(8), originals = word(12), translations = word(16);
    const std::uint64_t table = std::uint64_t{count} * 8;
    if (originals > size || translations > size || table > size - originals || table > size - translations) return;
    catalog.count = count;
    catalog.originals = originals;
    catalog.translations = translations;
}

// Takes the Japanese catalog on a Japanese Windows; called at the first
// message, so a program that shows none (the window's start) never looks.
void openCatalog() {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_JAPANESE) return;
    const HRSRC resource = FindResourceW(nullptr, L"VELKART_JA_MO", MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (resource == nullptr) return;
    const HGLOBAL loaded = LoadResource(nullptr, resource);
    const DWORD size = SizeofResource(nullptr, resource);
    if (loaded == nullptr || size == 0) return;
    const void* bytes = LockResource(loaded);
    if (bytes != nullptr) useCatalog(static_cast<const unsigned char*>(bytes), size);
}

// The translation of `message` (its first form, all Japanese has), or
// nullptr when the catalog lacks it.
const char* lookUp(const char* message) {
    static const bool opened = (openCatalog(), true);
    (void)opened;
    std::uint32_t low = 0, high = catalog.count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const char* original = stringAt(catalog.originals + middle * 8);
        if (original == nullptr) return nullptr;
        const int order = std::strcmp(message, original);
        if (order == 0) {
            const char* translation = stringAt(catalog.translations + middle * 8);
            return translation != nullptr && *translation != '\0' ? translation : nullptr;
        }
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    return nullptr;
}

}  // namespace

const char* i18n_Text(const char* message) {
    const char* translation = lookUp(message);
    return translation != nullptr ? translation : message;
}

const char* i18n_Plural(const char* singular, const char* plural, std::uint64_t count) {
    const char* translation = lookUp(singular);
    if (translation != nullptr) return translation;
    return count == 1 ? singular : plural;
}
