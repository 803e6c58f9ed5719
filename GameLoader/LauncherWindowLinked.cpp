// The window half as part of the program.
#include "LauncherWindowModule.h"

RunLauncherWindowFunction FindLauncherWindow(std::string&) { return &RunLauncherWindow; }
