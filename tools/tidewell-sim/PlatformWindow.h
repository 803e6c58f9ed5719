#pragma once
// The stand-in's platform window: a window of that title that prints each message it
// receives and ends the program when destroyed (or on SIGINT/SIGTERM); made by the window
// core of each system.
#include "Messages.h"

#include <string>

inline constexpr wchar_t kPlatformWindowClass[] = L"TidewellSimWindow";

// Prints "hwnd=N", then one line per message; returns the exit code.
int RunPlatformWindow(const std::wstring& title);

// One line for a received message: "msg=M wparam=W lparam=L", or for WM_COPYDATA
// "msg=74 wparam=W copydata tag=T len=N hex=BYTES".
void PrintMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
