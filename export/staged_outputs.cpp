// staged_outputs.cpp - outputs that appear whole or not at all, the same on
// every platform: their names, the list of the active ones that a signal
// handler (or a console control handler) walks to remove them all, and each
// one's way from staged to committed or discarded. The platform files give
// only the primitives of staged_platform.h.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "export/export.h"
#include "export/files.h"
#include "export/staged_platform.h"

// An active staged output as a handler sees it: its file, and the folder
// that holds it when it is a staged folder. Entries are linked into the
// list once and never freed, only used again once both are gone, so a
// handler may walk the list at any moment; they change only between
// staged_Block and staged_Unblock, with nothing there that can fail, so a
// handler never sees one half set.
struct StagedEntry {
    NativePath file, folder;
    volatile std::sig_atomic_t hasFile = 0, hasFolder = 0;
    StagedEntry* next = nullptr;
};

namespace {

StagedEntry* firstEntry = nullptr;

// A rename the platform refuses for a while is tried again for up to five
// seconds.
constexpr int kRenameAttempts = 100;
constexpr std::chrono::milliseconds kRenamePause{50};

// An entry no output uses, or null. Only the main thread makes an entry
// used, so one found unused here stays so until it is taken.
StagedEntry* unusedEntry() {
    for (StagedEntry* entry = firstEntry; entry != nullptr; entry = entry->next)
        if (entry->hasFile == 0 && entry->hasFolder == 0) return entry;
    return nullptr;
}

// Removes what `entry` still has and marks it unused. Safe in a handler.
void removeEntry(StagedEntry& entry, bool atProcessEnd) {
    if (entry.hasFile != 0) staged_RemoveFile(entry.file);
    if (entry.hasFolder != 0) staged_RemoveFolder(entry.folder, atProcessEnd);
    entry.hasFile = 0;
    entry.hasFolder = 0;
}

// Renames the entry's file over `to` and, in the same step for a handler,
// marks it gone from the list.
int renameIntoPlace(StagedEntry& entry, const NativePath& to) {
    for (int attempt = 1;; ++attempt) {
        bool busy = false;
        staged_Block();
        const int error = staged_Rename(entry.file, to, busy);
        if (error == 0) entry.hasFile = 0;
        staged_Unblock();
        if (error == 0 || !busy || attempt == kRenameAttempts) return error;
        std::this_thread::sleep_for(kRenamePause);
    }
}

}  // namespace

std::string files_OutputName(const std::string& finalPath, unsigned long processId, unsigned attempt) {
    // Appended piece by piece: g++ 12 sees overlapping copies (-Wrestrict)
    // in string + string chains that are fine.
    std::string name = finalPath;
    name += '.';
    name += std::to_string(processId);
    if (attempt > 0) {
        const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        name += '-';
        name += std::to_string((now ^ (attempt * 0x9E3779B97F4A7C15ull)) % 1000000007ull);
    }
    name += ".part";
    return name;
}

std::string files_PathInFolder(const std::string& folder, const std::string& finalPath) {
    const std::size_t slash = finalPath.find_last_of("/\\");
    return export_JoinPath(folder, slash == std::string::npos ? finalPath : finalPath.substr(slash + 1));
}

bool files_StageOutput(StagedOutput& output, const std::string& finalPath, StageKind kind) {
    output = StagedOutput{};
    output.finalPath = finalPath;
    // All that takes memory is done before the list is blocked: inside, a
    // failure would leave it blocked.
    StagedEntry* entry = unusedEntry();
    std::unique_ptr<StagedEntry> fresh;
    if (entry == nullptr) {
        fresh = std::make_unique<StagedEntry>();
        entry = fresh.get();
    }
    int error = EEXIST;
    for (unsigned attempt = 0; attempt < kOutputNameAttempts && error == EEXIST; ++attempt) {
        std::string name = files_OutputName(finalPath, staged_ProcessId(), attempt);
        std::string path = kind == kStagedFile ? name : files_PathInFolder(name, finalPath);
        NativePath file = staged_NativePath(path);
        NativePath folder = kind == kStagedFolder ? staged_NativePath(name) : NativePath();
        std::FILE* stream = nullptr;
        staged_Block();
        error = kind == kStagedFile ? staged_CreateFile(file, stream) : staged_CreateFolder(folder);
        if (error == 0) {
            entry->file = std::move(file);
            entry->folder = std::move(folder);
            entry->hasFile = 1;
            entry->hasFolder = kind == kStagedFolder;
            if (fresh != nullptr) {
                entry->next = firstEntry;
                firstEntry = fresh.release();
            }
        }
        staged_Unblock();
        if (error == 0) {
            output.path = std::move(path);
            if (kind == kStagedFolder) output.folder = std::move(name);
            output.file = stream;
            output.entry = entry;
            return true;
        }
    }
    errno = error;
    return false;
}

bool files_CommitOutput(StagedOutput& output) {
    StagedEntry* const entry = output.entry;
    if (entry == nullptr) {
        errno = EINVAL;
        return false;
    }
    const NativePath to = staged_NativePath(output.finalPath);
    int error;
    if (output.file != nullptr) {
        error = std::fflush(output.file) == 0 ? staged_SyncFile(output.file) : errno;
        if (std::fclose(output.file) != 0 && error == 0) error = errno;
        output.file = nullptr;
    } else {
        error = staged_SyncPath(entry->file);
    }
    if (error == 0) error = renameIntoPlace(*entry, to);
    files_DiscardOutput(output);
    if (error == 0) staged_SyncFolderOf(to);
    errno = error;
    return error == 0;
}

void files_DiscardOutput(StagedOutput& output) {
    if (output.file != nullptr) std::fclose(output.file);
    output.file = nullptr;
    StagedEntry* const entry = output.entry;
    output.entry = nullptr;
    if (entry == nullptr) return;
    if (entry->hasFolder != 0) staged_EmptyFolder(entry->folder);
    staged_Block();
    removeEntry(*entry, false);
    staged_Unblock();
}

void files_RemoveStagedOutputs() {
    staged_Block();
    for (StagedEntry* entry = firstEntry; entry != nullptr; entry = entry->next) {
        if (entry->hasFolder != 0) staged_EmptyFolder(entry->folder);
        removeEntry(*entry, false);
    }
    staged_Unblock();
}

void files_RemoveStagedOutputsAtEnd() {
    staged_Block();
    for (StagedEntry* entry = firstEntry; entry != nullptr; entry = entry->next) removeEntry(*entry, true);
    // Left blocked: the process ends next, and nothing may be staged or
    // renamed into place in between.
}
