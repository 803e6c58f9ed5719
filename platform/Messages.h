#pragma once
// Window handles, messages and their parameters.
#include "SystemNames.h"

#include <cstdint>

namespace platform {

// How long a message sent to a window of another process may take before the sender
// gives up: a hung receiver never hangs the sender.
constexpr int kSendMessageTimeoutMs = 3000;

}  // namespace platform
