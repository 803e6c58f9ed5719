#pragma once
#include "SystemNames.h"

// The launcher's start-up: log, single instance, command, main window and message loop; the
// command comes from the process's own command line, whatever the entry was given.
// Returns 0 on every path.
int WINAPI wWinMain(platform::HINSTANCE instance, platform::HINSTANCE previous, wchar_t* commandLine, int show);
