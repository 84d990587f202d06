// hooks.cpp - the exporters' calls into their caller.
#include "export/hooks.h"

// Wraps the caller's optional hooks so exporters need no null checks of their own.
bool export_PumpQuits(const ExportHooks& hooks) {
    return hooks.pump && hooks.pump() == -1;
}

void export_ShowProgress(const ExportHooks& hooks) {
    if (hooks.showProgress) hooks.showProgress();
}

bool export_PumpEachStep(const ExportHooks& hooks, int steps, const std::function<bool(int)>& step) {
    // steps must be at least 1: otherwise the loop neither pumps nor ends.
    for (;;) {
        for (int s = 0; s < steps; ++s) {
            if (export_PumpQuits(hooks)) return true;
            if (!step(s)) return false;
        }
    }
}
