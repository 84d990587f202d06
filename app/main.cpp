// main.cpp - the process entry: no command line, the shell's exit code.
#include "app/app.h"

int main() { return app_Main(); }
