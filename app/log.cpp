// log.cpp - the lines the tool adds to "Log.txt" for support: what it is,
// where it ran and what it found there, and which file failed and why.
// Paths are written as UTF-8.
#include "app/app.h"
#include "app/system.h"

#include "export/files.h"
#include "screen/screen.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

#if defined(__x86_64__) || defined(_M_X64)
// Fixed when the program is compiled, so it names the build's target: an x86_64 build run under
// emulation still logs x86_64.
constexpr const char* kMachine = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr const char* kMachine = "arm64";
#else
constexpr const char* kMachine = "unknown machine";
#endif

// Indexed directly by SaveSlot, so the order must follow the slot numbers: 0 is the game in
// progress, 1 to 5 the saves.
constexpr const char* kSlotNames[kSlotCount] = {"game in progress", "save slot 1", "save slot 2",
                                                "save slot 3",      "save slot 4", "save slot 5"};

// The path from the root, without "." and "..": what support can look up.
std::string log_Absolute(const std::string& path) {
    std::error_code error;
    // Normalising works on the text alone, so a file that does not exist still gets a full path,
    // and symbolic links stay unresolved. From /g/tool, "../save/a" becomes /g/tool/../save/a,
    // then /g/save/a. If the working folder cannot be had, the path is logged as given.
    const fs::path full = fs::absolute(fs::path(path), error);
    return error ? path : files_Utf8(full.lexically_normal());
}

// "found", or why not, for what should be a regular file.
const char* log_FileState(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::regular) return "found";
    // Tests the status already fetched, without a second lookup; a directory under the file's name
    // ends up as "not a regular file".
    return fs::exists(status) ? "not a regular file" : "not found";
}

void log_Line(const std::string& line) { WriteLogLine(line.c_str()); }

}  // namespace

void log_Identity(const char* title) {
    // Gives, for example, "Velkart736 <version> (Linux x86_64)".
    log_Line(std::string(title) + " " + VELKART_VERSION + " (" + app_SystemName() + " " + kMachine + ")");
}

void log_Folders(const std::string& game) {
    std::error_code error;
    const fs::path working = fs::current_path(error);
    // The error has to be used here, because the loop below reuses the same variable.
    log_Line("working folder: " + (error ? "(unknown: " + error.message() + ")" : files_Utf8(working)));
    for (SaveSlot slot = 0; slot < kSlotCount; ++slot) {
        const fs::path folder = export_SlotFolder(game, slot);
        std::string line = std::string(kSlotNames[slot]) + " (" + files_Utf8(folder) + "): ";
        // Also false when the name belongs to a plain file or the query fails; the slot then gets
        // this one line and its files are not looked up.
        if (!fs::is_directory(folder, error)) {
            log_Line(line + "folder not found");
            continue;
        }
        line += "folder found";
        for (SaveFile file : {kFileRetired, kFileCareer, kFileChampion}) {
            const fs::path path = export_SlotPath(game, slot, file);
            // The separator depends on kFileRetired coming first in the list: "folder found; A
            // found, B not found, C found".
            line += (file == kFileRetired ? "; " : ", ") + files_Utf8(path.filename()) + " " + log_FileState(path);
        }
        log_Line(line);
    }
}

void log_ExportFailure(const char* fileName, const std::string& game, SaveSlot slot, const ExportOutcome& outcome) {
    const char* reason = outcome.error ? std::strerror(outcome.error) : "no reason given";
    switch (outcome.status) {
    case kExportInputFailed:
        log_Line(std::string(fileName) + " not written: cannot open " +
                 log_Absolute(export_SlotPath(game, slot, outcome.file)) + ": " + reason);
        return;
    case kExportOutputFailed:
        // The CSV name is relative, so it resolves against the working folder, whereas the input
        // path above is built from `game` and the slot.
        log_Line(std::string(fileName) + " not written: cannot create " + log_Absolute(fileName) + ": " + reason);
        return;
    case kExportWriteFailed:
        log_Line(std::string(fileName) + " cut short: cannot write " + log_Absolute(fileName) + ": " + reason);
        return;
    case kExportFinished:
    case kExportQuit:
        return;
    }
}
