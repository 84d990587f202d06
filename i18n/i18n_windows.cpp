// i18n_windows.cpp - the messages on Windows: every catalog po/LINGUAS lists
// is a resource of the .exe (cmake/version.rc.in), VELKART_MO_ and its
// language in capitals (VELKART_MO_JA, VELKART_MO_PT_BR), read in place.
// mingw-w64 has no libintl, and one .exe needs no more than this.
#include "i18n/i18n.h"
#include "i18n/mo_file.h"
#include "i18n/plural.h"

#include <windows.h>

#include <cctype>
#include <string>

namespace {

// The catalog for the user's UI language, opened at the first message: a
// program that shows none (the window's start) never looks for it.
const MoCatalog& userCatalog() {
    static const MoCatalog catalog = [] {
        const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
        char language[16] = "", country[16] = "";
        if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language, sizeof language) == 0) return MoCatalog{};
        GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, country, sizeof country);
        std::string name = std::string("VELKART_MO_") + language;
        // As gettext looks for ll_CC before ll.
        for (const std::string& candidate : {name + "_" + country, name}) {
            std::string upper;
            for (const char c : candidate) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const HRSRC resource = FindResourceA(nullptr, upper.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
            const HGLOBAL loaded = resource != nullptr ? LoadResource(nullptr, resource) : nullptr;
            const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
            if (bytes != nullptr)
                return mo_Open(static_cast<const unsigned char*>(bytes), SizeofResource(nullptr, resource));
        }
        return MoCatalog{};
    }();
    return catalog;
}

}  // namespace

const char* i18n_Text(const char* message) {
    std::uint32_t length = 0;
    const char* translation = mo_Find(userCatalog(), message, &length);
    // An entry left empty (a damaged catalog) is no translation.
    return translation != nullptr && *translation != '\0' ? translation : message;
}

const char* i18n_Plural(const char* singular, const char* plural, std::uint64_t count) {
    const char* english = count == 1 ? singular : plural;
    std::uint32_t length = 0, headerLength = 0;
    const char* forms = mo_Find(userCatalog(), singular, &length);
    const char* header = forms != nullptr ? mo_Find(userCatalog(), "", &headerLength) : nullptr;
    const int index = header != nullptr ? i18n_PluralIndex(header, count) : -1;
    const char* form = index >= 0 ? mo_Form(forms, length, index) : nullptr;
    return form != nullptr ? form : english;
}
