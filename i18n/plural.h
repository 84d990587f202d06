// plural.h - which plural form a catalog's own formula picks for a count,
// worked out without trusting the formula: a catalog is data from disk.
#pragma once

#include <cstdint>

// The form `header`'s Plural-Forms picks for `count` (0 for the first),
// or -1 when the header names no formula, the formula cannot be parsed,
// divides by zero for this count, or picks a form beyond its nplurals.
// `header` is a catalog's header entry, the translation of "".
int i18n_PluralIndex(const char* header, std::uint64_t count);
