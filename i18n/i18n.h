// i18n.h - the programs' messages in the user's language. A message is
// written in English in the source, marked with _() where it is shown and
// N_() where it is only named; xgettext collects the marks into
// po/velkart736.pot and po/LINGUAS lists the languages, one po/LL.po each.
// On Linux the lookup is glibc's gettext, on Windows a look-up of our own in
// the catalogs built into the .exe. The user's language is looked up at the
// first message, so a program that shows none pays nothing for it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The user's language: on Linux as gettext reads LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, for this program's messages only (the process
// locale stays "C", so Log.txt and the numbers stay as they are); on
// Windows the user's UI language.

// `message` in the user's language, or `message` itself where the catalog
// lacks it or holds an empty entry (a damaged catalog). The answer lives as
// long as the process.
const char* i18n_Text(const char* message);
// The form of `singular`/`plural` that goes with `count`, translated; the
// English form where the catalog lacks it or holds it empty, or where its
// Plural-Forms formula cannot be evaluated for `count` (a division by zero,
// a formula that does not parse, a form it does not have).
const char* i18n_Plural(const char* singular, const char* plural, std::uint64_t count);
// `format` with each "%s" replaced by the next of `args`, and "%N$s" by the
// N-th (so a translation may put them in its own order); "%%" is "%". A
// placeholder whose argument is missing gives nothing; any other "%" stays
// as written.
std::string i18n_Format(const char* format, std::initializer_list<std::string> args);
// The system's reason for `error` (an errno value), in the user's language
// where the system has it.
std::string i18n_SystemError(int error);

#define _(message) i18n_Text(message)
#define N_(message) message
