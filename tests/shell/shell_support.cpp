/*
 * Gives a test fresh shell state and scripted input, then picks the drawn texts from the recorded
 * calls.
 */
#include "shell_support.h"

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
