#pragma once
// The platform's folder, "Tidewell" in the local application data folder: home of the
// launcher's log folder and of the settings file it shares with later launchers.
#include <string>

// The folder, created when missing; a failure to create it shows later as a file that
// cannot be written there.
std::wstring PlatformFolder();
