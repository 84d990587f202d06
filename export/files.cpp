// files.cpp - opening and closing the exporters' input files.
#include "export/files.h"

std::FILE* export_OpenInput(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

void export_CloseInput(std::FILE* file) {
    // Nothing was written to it, so a failing close loses nothing.
    if (file != nullptr) std::fclose(file);
}
