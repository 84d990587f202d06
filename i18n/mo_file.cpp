// mo_file.cpp - a .mo catalog read in place: its messages found by a binary
// search of the sorted originals, every length and offset checked against
// the catalog's size, since the bytes come from disk.
#include "i18n/mo_file.h"

#include <cstring>

namespace {

std::uint32_t word(const MoCatalog& catalog, std::uint32_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, catalog.bytes + offset, sizeof value);
    return value;
}

// The string the (length, offset) pair at `entry` names, or nullptr when it
// does not lie NUL-terminated inside the catalog.
const char* stringAt(const MoCatalog& catalog, std::uint32_t entry, std::uint32_t* length) {
    *length = word(catalog, entry);
    const std::uint32_t offset = word(catalog, entry + 4);
    if (offset >= catalog.size || *length >= catalog.size - offset || catalog.bytes[offset + *length] != 0)
        return nullptr;
    return reinterpret_cast<const char*>(catalog.bytes + offset);
}

}  // namespace

MoCatalog mo_Open(const unsigned char* bytes, std::uint32_t size) {
    MoCatalog catalog = {bytes, size, 0, 0, 0};
    constexpr std::uint32_t kMagic = 0x950412de, kHeaderSize = 28;
    if (bytes == nullptr || size < kHeaderSize || word(catalog, 0) != kMagic) return catalog;
    const std::uint32_t count = word(catalog, 8), originals = word(catalog, 12), translations = word(catalog, 16);
    const std::uint64_t table = std::uint64_t{count} * 8;
    if (originals > size || translations > size || table > size - originals || table > size - translations)
        return catalog;
    catalog.count = count;
    catalog.originals = originals;
    catalog.translations = translations;
    return catalog;
}

bool mo_Whole(const MoCatalog& catalog) {
    if (catalog.count == 0) return false;
    std::uint32_t length = 0;
    for (std::uint32_t i = 0; i < catalog.count; ++i)
        if (stringAt(catalog, catalog.originals + i * 8, &length) == nullptr ||
            stringAt(catalog, catalog.translations + i * 8, &length) == nullptr)
            return false;
    return true;
}

const char* mo_Find(const MoCatalog& catalog, const char* message, std::uint32_t* length) {
    std::uint32_t low = 0, high = catalog.count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const char* original = stringAt(catalog, catalog.originals + middle * 8, length);
        if (original == nullptr) return nullptr;
        const int order = std::strcmp(message, original);  // a plural's original is its singular, NUL, plural
        if (order == 0) return stringAt(catalog, catalog.translations + middle * 8, length);
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    return nullptr;
}

const char* mo_Form(const char* forms, std::uint32_t length, int index) {
    const char* form = forms;
    const char* const end = forms + length;
    for (; index > 0; --index) {
        form += std::strlen(form) + 1;  // the forms end in a NUL, so this stops at `end` + 1 at most
        if (form > end) return nullptr;
    }
    return *form != '\0' ? form : nullptr;
}
