// files.cpp - what the platforms' files share: the names of outputs in
// progress.
#include "export/files.h"

#include <chrono>

#include "export/export.h"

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
