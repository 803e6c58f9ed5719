#pragma once
// The launcher's main window as start-up makes it, and the loop that serves it: the one way
// the module, the tests and the benchmarks open a main window and run it to its end.
#include "GameLoaderWnd.h"

#include <string>

// Registers the shadow class, creates the window for the command JSON text with the game's
// title and the launcher's style, centres it on its work area and hides it until its page
// has loaded. Null, logged, when the window cannot be created; otherwise the object deletes
// itself when its window ends.
GameLoaderWnd* CreateMainWindow(const std::wstring& cmdJson);

// Serves the thread's messages until the quit that the main window's end posts.
void RunMessageLoop();
