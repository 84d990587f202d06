// i18n_posix.cpp - the messages through glibc's gettext. The catalog is
// looked for beside the program: locale/ in the build folder, or
// ../share/locale/ from an installed bin/.
#include "i18n/i18n.h"
#include "i18n/mo_file.h"
#include "i18n/plural.h"

#include <libintl.h>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kDomain = "velkart736";
// The message whose translation is the catalog's header, Plural-Forms and all.
constexpr const char* kHeaderEntry = "";

bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder holding LL/LC_MESSAGES/velkart736.mo for each language, found
// from the program's own path, or "" when the program cannot tell where it
// is.
std::string catalogFolder() {
    char self[4096];
    const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0) return "";
    std::string folder(self, static_cast<std::size_t>(size));
    folder.erase(folder.rfind('/') + 1);
    if (isFolder(folder + "locale")) return folder + "locale";
    return folder + "../share/locale";
}

// Whether the catalog at `path`, if there is one, is whole. Read with the
// system's calls and malloc, since the first message may be the one that
// says memory ran out: a catalog that cannot be read counts as cut.
bool catalogWhole(const char* path) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return errno == ENOENT || errno == ENOTDIR;
    struct stat status {};
    bool whole = false;
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 && status.st_size <= INT32_MAX) {
        const auto size = static_cast<std::size_t>(status.st_size);
        if (auto* bytes = static_cast<unsigned char*>(std::malloc(size))) {
            std::size_t got = 0;
            while (got < size) {
                const ssize_t n = read(file, bytes + got, size - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            whole = got == size && mo_Whole(mo_Open(bytes, static_cast<std::uint32_t>(size)));
            std::free(bytes);
        }
    }
    close(file);
    return whole;
}

// Whether every catalog of ours under `folder` (LL/LC_MESSAGES/velkart736.mo,
// whichever language gettext then picks) is whole. glibc checks a catalog's
// tables but not the strings they point at, so a cut one would have it
// answer bytes past its end: then the messages stay English.
bool catalogsWhole(const char* folder) {
    DIR* languages = opendir(folder);
    if (languages == nullptr) return true;
    bool whole = true;
    while (const dirent* language = readdir(languages)) {
        if (language->d_name[0] == '.') continue;
        char path[PATH_MAX];
        const int length = std::snprintf(path, sizeof path, "%s/%s/LC_MESSAGES/%s.mo", folder, language->d_name, kDomain);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof path || !catalogWhole(path)) {
            whole = false;
            break;
        }
    }
    closedir(languages);
    return whole;
}

// The environment's locale for messages and characters only, made at the
// first message: the CSV's numbers and Log.txt's lines stay as the "C"
// locale writes them. (locale_t)0 when the environment names a locale this
// system lacks, which means English, as gettext would.
locale_t userLocale() {
    static const locale_t locale = [] {
        const locale_t made = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", nullptr);
        if (made == nullptr) return made;
        const std::string folder = catalogFolder();
        // Without a folder of its own gettext looks in the system's; the
        // translations come in the user's character set either way.
        if (!folder.empty() && (!catalogsWhole(folder.c_str()) || bindtextdomain(kDomain, folder.c_str()) == nullptr)) {
            freelocale(made);
            return locale_t{};
        }
        return made;
    }();
    return locale;
}

// Runs `lookup` in the user's locale, leaving the process's own as it was.
template <typename Lookup>
const char* inUserLocale(Lookup lookup) {
    const locale_t previous = uselocale(userLocale());
    const char* text = lookup();
    uselocale(previous);
    return text;
}

}  // namespace

const char* i18n_Text(const char* message) {
    if (userLocale() == nullptr) return message;
    const char* text = inUserLocale([&] { return dgettext(kDomain, message); });
    // glibc answers "" for an entry a cut-short catalog lost.
    return *text != '\0' ? text : message;
}

const char* i18n_Plural(const char* singular, const char* plural, std::uint64_t count) {
    const char* english = count == 1 ? singular : plural;
    if (userLocale() == nullptr) return english;
    // glibc evaluates the catalog's formula itself and raises SIGFPE where
    // it divides by zero: it is asked only once the formula is known to
    // pick a form for this count.
    const char* header = inUserLocale([] { return dgettext(kDomain, kHeaderEntry); });
    if (i18n_PluralIndex(header, static_cast<unsigned long>(count)) < 0) return english;
    const char* text =
        inUserLocale([&] { return dngettext(kDomain, singular, plural, static_cast<unsigned long>(count)); });
    return *text != '\0' ? text : english;
}
