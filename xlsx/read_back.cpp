// read_back.cpp - reading a finished workbook back with minizip's unzip.
#include "xlsx/read_back.h"

#include <unzip.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "export/files.h"
#include "i18n/i18n.h"

namespace {

constexpr unsigned kChunk = 1u << 16;

// minizip's file calls on an input opened by files_OpenInput (a path of
// any length, UTF-8 on every platform), read at a position of their own.
struct ZipInput {
    InputFile file;
    std::uint64_t at;
    int error;  // errno of a failed read
};

voidpf openInput(voidpf, const void* input, int) {
    return const_cast<void*>(input);
}

uLong readInput(voidpf, voidpf stream, void* buffer, uLong size) {
    ZipInput& input = *static_cast<ZipInput*>(stream);
    const std::int64_t read = files_ReadAt(input.file, input.at, static_cast<unsigned char*>(buffer), size);
    if (read < 0) {
        input.error = errno;
        return 0;
    }
    input.at += static_cast<std::uint64_t>(read);
    return static_cast<uLong>(read);
}

uLong writeInput(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T tellInput(voidpf, voidpf stream) {
    return static_cast<ZipInput*>(stream)->at;
}

long seekInput(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    ZipInput& input = *static_cast<ZipInput*>(stream);
    const std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? input.at
                               : origin == ZLIB_FILEFUNC_SEEK_END ? input.file.size
                                                                   : 0;
    input.at = base + offset;
    return 0;
}

int closeInput(voidpf, voidpf) {
    return 0;
}

int inputError(voidpf, voidpf stream) {
    return static_cast<ZipInput*>(stream)->error != 0;
}

// What one XML part's text showed while it was read.
struct PartText {
    std::string root;     // the name of its first element
    std::string tail;     // its last bytes, enough for the closing tag and a line end
    std::string carry;    // the end of the last chunk, so a "<row " across two chunks counts
    std::uint64_t rows = 0;
};

void readText(PartText& text, std::string_view chunk) {
    if (text.root.empty()) {
        // The first element: past "<?xml ...?>", up to a space, '/' or '>'.
        std::size_t at = 0;
        while ((at = chunk.find('<', at)) != std::string_view::npos && at + 1 < chunk.size() && chunk[at + 1] == '?') ++at;
        if (at != std::string_view::npos) {
            const std::size_t end = chunk.find_first_of(" />\r\n", at + 1);
            if (end != std::string_view::npos) text.root = chunk.substr(at + 1, end - at - 1);
        }
    }
    // A "<row " across the seam of two chunks: the last 4 bytes before it
    // and the first 4 after it hold it, and no whole one.
    constexpr std::size_t kKept = 4;
    const std::string seam = text.carry + std::string(chunk.substr(0, kKept));
    if (seam.find("<row ") != std::string::npos) ++text.rows;
    for (std::size_t at = chunk.find("<row "); at != std::string_view::npos; at = chunk.find("<row ", at + 1)) ++text.rows;
    const std::string_view last = chunk.size() >= kKept ? chunk : std::string_view(seam);
    text.carry = last.substr(last.size() > kKept ? last.size() - kKept : 0);
    constexpr std::size_t kTail = 256;
    text.tail += chunk.substr(chunk.size() > kTail ? chunk.size() - kTail : 0);
    if (text.tail.size() > kTail) text.tail.erase(0, text.tail.size() - kTail);
}

bool endsWithRoot(const PartText& text) {
    std::string_view tail = text.tail;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.remove_suffix(1);
    const std::string closing = "</" + text.root + ">";
    return !text.root.empty() && tail.size() >= closing.size() && tail.substr(tail.size() - closing.size()) == closing;
}

// The table sheet the part `name` is (1 for the first), or 0 when it is none.
unsigned tableSheetOf(const char* name, std::size_t sheets) {
    unsigned sheet = 0;
    if (std::sscanf(name, "xl/worksheets/sheet%u.xml", &sheet) != 1 || sheet < 1 || sheet > sheets) return 0;
    return sheet;
}

// Reads the current part, `info` in the zip's list, to its end; false when
// it is not whole, with `why`. `sheet` is its table sheet, if any.
bool readPart(unzFile zip, const std::string& name, const unz_file_info64& info, unsigned sheet,
              const std::vector<std::uint64_t>& sheetRows, char* buffer, std::string& why) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        why = i18n_Format(_("%s does not open"), {name});
        return false;
    }
    const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
    PartText text;
    std::uint64_t size = 0;
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, kChunk)) > 0) {
        size += static_cast<unsigned>(read);
        if (xml) readText(text, std::string_view(buffer, static_cast<unsigned>(read)));
    }
    const int closed = unzCloseCurrentFile(zip);  // UNZ_CRCERROR when the bytes do not match
    if (read < 0 || closed != UNZ_OK || size != info.uncompressed_size) {
        why = i18n_Format(_("%s does not match its size and CRC"), {name});
        return false;
    }
    if (xml && !endsWithRoot(text)) {
        why = i18n_Format(_("%s is cut short"), {name});
        return false;
    }
    if (sheet != 0 && text.rows != sheetRows[sheet - 1]) {
        why = i18n_Format(_("%s holds %s rows instead of %s"),
                          {name, std::to_string(text.rows), std::to_string(sheetRows[sheet - 1])});
        return false;
    }
    return true;
}

}  // namespace

bool xlsx_ReadBack(const std::string& path, const std::vector<std::uint64_t>& sheetRows, std::string& why,
                   int& error) {
    error = 0;
    ZipInput input{{}, 0, 0};
    if (!files_OpenInput(path, input.file)) {
        error = errno;
        why = _("it does not open");
        return false;
    }
    zlib_filefunc64_def calls{openInput, readInput, writeInput, tellInput, seekInput, closeInput, inputError, nullptr};
    unzFile zip = unzOpen2_64(&input, &calls);
    bool whole = zip != nullptr;
    if (!whole) why = _("it is not a zip file");
    std::vector<char> buffer(kChunk);
    char name[512];
    std::uint64_t sheetsSeen = 0;
    int at = whole ? unzGoToFirstFile(zip) : UNZ_OK;
    for (; whole && at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        whole = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK;
        if (!whole) {
            why = _("its list of parts is damaged");
            break;
        }
        const unsigned sheet = tableSheetOf(name, sheetRows.size());
        whole = readPart(zip, name, info, sheet, sheetRows, buffer.data(), why);
        if (sheet != 0) ++sheetsSeen;
    }
    if (whole && at != UNZ_END_OF_LIST_OF_FILE) {
        whole = false;
        why = _("its list of parts is damaged");
    }
    if (whole && sheetsSeen != sheetRows.size()) {
        whole = false;
        why = _("a sheet is missing");
    }
    if (zip != nullptr) unzClose(zip);
    error = input.error;
    files_CloseInput(input.file);
    return whole;
}
