// i18n.cpp - what both platforms share: placing the arguments into a
// translated message, and the system's reasons in words of our own.
#include "i18n/i18n.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

std::string i18n_Format(const char* format, std::initializer_list<std::string> args) {
    std::string text;
    std::size_t next = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        if (p[1] == '%') {
            text += '%';
            ++p;
            continue;
        }
        std::size_t position = 0;
        const char* q = p + 1;
        while (*q >= '0' && *q <= '9') position = position * 10 + static_cast<std::size_t>(*q++ - '0');
        if (position != 0 && *q == '$') ++q;
        else q = p + 1, position = 0;
        if (*q != 's') {  // not a placeholder of ours: kept as written
            text += '%';
            continue;
        }
        const std::size_t index = position != 0 ? position - 1 : next++;
        if (index < args.size()) text += args.begin()[index];
        p = q;
    }
    return text;
}

std::string i18n_SystemError(int error) {
    // The reasons a player meets, worded as glibc words them; any other in
    // the system's own words.
    static constexpr struct {
        int error;
        const char* text;
    } kReasons[] = {
        {ENOENT, N_("No such file or directory")},
        {EACCES, N_("Permission denied")},
        {EPERM, N_("Operation not permitted")},
        {ENOSPC, N_("No space left on device")},
        {EROFS, N_("Read-only file system")},
        {EIO, N_("Input/output error")},
        {EEXIST, N_("File exists")},
        {ENOTDIR, N_("Not a directory")},
        {EISDIR, N_("Is a directory")},
        {EMFILE, N_("Too many open files")},
        {ENFILE, N_("Too many open files in system")},
        {EFBIG, N_("File too large")},
        {EBUSY, N_("Device or resource busy")},
        {ENAMETOOLONG, N_("File name too long")},
        {EINVAL, N_("Invalid argument")},
        {ENOMEM, N_("Cannot allocate memory")},
    };
    for (const auto& reason : kReasons) {
        if (reason.error == error) return _(reason.text);
    }
    return std::strerror(error);
}
