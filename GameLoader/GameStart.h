#pragma once
// Starting the game client with the player's login data.
#include "LaunchParameters.h"

#include <string>

// The directory the game's uninstall entry records ("DisplayIcon" up to and including its
// last separator, the other system's separators read as this one's), or empty when there is none or it holds more than
// 259 characters.
std::wstring GetGameInstallDir(const std::wstring& keyName);

// The game client: the game code and the program suffix in the directory its uninstall entry
// records, or in the launcher's own directory when there is none.
std::wstring GameExePath(const std::wstring& gameCode);

// Starts the client at exePath, detached, with the record's arguments (GameClientArguments)
// whole, one per option. False, with the system's error code, when it cannot be started.
bool StartGameClient(const std::wstring& exePath, const LaunchParameters& params, int& errorCode);
