#include "shell_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

GameFolder shell_MakeGame() {
    std::random_device seed;
    GameFolder game;
    game.root = fs::temp_directory_path() / ("velkart-shell-" + std::to_string(seed()));
    game.previous = fs::current_path();
    fs::create_directories(game.root / "tool");
    fs::create_directories(game.root / "data" / "dat");
    shell_WriteFile(game, "data/dat/retirerikisi.dat", "");
    shell_WriteFile(game, "data/dat/r_kiroku.dat", "");
    shell_WriteFile(game, "data/rekidai_yuushourikisi.dat", "");
    for (int n = 1; n <= 5; ++n) {
        const std::string slot = "save/save" + std::to_string(n);
        fs::create_directories(game.root / slot / "dat");
        shell_WriteFile(game, slot + "/dat/retirerikisi.dat", "");
        shell_WriteFile(game, slot + "/dat/r_kiroku.dat", "");
        shell_WriteFile(game, slot + "/rekidai_yuushourikisi.dat", "");
    }
    fs::current_path(game.root / "tool");
    return game;
}

void shell_RemoveGame(const GameFolder& game) {
    fs::current_path(game.previous);
    fs::remove_all(game.root);
}

void shell_WriteFile(const GameFolder& game, const std::string& relative, const std::string& bytes) {
    std::ofstream(game.root / relative, std::ios::binary) << bytes;
}

std::string shell_ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void shell_Reset(std::vector<ScriptInput> input) {
    appState = AppState{};
    script_Reset(std::move(input));
}

std::vector<std::string> shell_Texts() {
    std::vector<std::string> texts;
    for (const ScriptCall& call : script_Calls())
        if (call.kind == kCallText) texts.push_back(call.text);
    return texts;
}
