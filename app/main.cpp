// main.cpp - the process entry and its exit code. The window tool takes no
// command line; only a first argument of --help or --version answers, on
// standard output, before any window or lock exists. Every other argument is
// ignored.
#include <cstring>

#include "app/app.h"
#include "app/system.h"
#include "i18n/i18n.h"

namespace {

constexpr const char* kUsage = N_(
    "Usage: velkart736 [--help | --version]\n"
    "Opens the Velkart736 window. Start it in a folder beside the game's data and save\n"
    "folders: it reads ../data/ and ../save/save1/ ... ../save/save5/, and its labels write\n"
    "Rdata.csv and Ydata.csv into the current folder. Every other argument is ignored.\n"
    "The same tables from the command line: velkart736-export --help.\n");

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) return app_WriteOutput(_(kUsage)) ? 0 : 1;
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0)
        return app_WriteOutput("velkart736 " VELKART_VERSION "\n") ? 0 : 1;
    return app_Main();
}
