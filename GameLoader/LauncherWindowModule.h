#pragma once
// The launcher's windowed half lives in a module of its own, loaded only when a window is
// needed, so the window-less starts never load the UI libraries (on Windows, where the system's
// own libraries hold the UI, it is part of the program).
#include <string>

inline constexpr char kLauncherWindowModule[] = "vornakel_main_ui.so";
inline constexpr char kRunLauncherWindowSymbol[] = "RunLauncherWindow";

// Creates the main window hidden for the command JSON text and runs the message loop until
// the window is gone. Returns 0.
extern "C" int RunLauncherWindow(const wchar_t* cmdJson);
using RunLauncherWindowFunction = int (*)(const wchar_t*);

// The window half's entry: loaded from the module beside the program where the window half is
// a module of its own (Linux), linked in where it is part of the program (Windows). Null, with
// why in `error`, when it cannot be had.
RunLauncherWindowFunction FindLauncherWindow(std::string& error);
