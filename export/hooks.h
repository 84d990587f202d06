// hooks.h - the exporters' calls into their caller: the message pump, which
// may end an export at once, and the progress screen.
#pragma once

#include <functional>

#include "export/export.h"

// Asks the caller's pump; true when it answers -1 (a missing pump never does).
bool export_PumpQuits(const ExportHooks& hooks);
// Shows the caller's progress screen, if it gave one.
void export_ShowProgress(const ExportHooks& hooks);
// Runs step(0) to step(steps - 1) over and over, pumping before each call.
// Answers true as soon as the pump answers -1, false once a step answers
// false; so every exporter stops on the pump in this one place.
bool export_PumpEachStep(const ExportHooks& hooks, int steps, const std::function<bool(int)>& step);
