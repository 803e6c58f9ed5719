#pragma once
// The library's two exports, with C linkage; each returns 1 for success and 0 for failure.
// The declarations game clients compile against, so the definitions must match them.
#include "QuorraGameCloudSdk.h"

#include <cstdint>
#include <string>

// GetTokenBuff on a given command line instead of the process's own.
int GetTokenBuffFromCommandLine(const std::wstring& commandLine, char* buffer, std::uint32_t bufferSize);
