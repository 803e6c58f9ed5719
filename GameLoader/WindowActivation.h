#pragma once
// A second start brings the first launcher's window to the front. Where the desktop lets only
// a program it has just started activate a window (Wayland's xdg-activation, focus-stealing
// prevention on X11), the second start hands the token it was given to the first one, in a
// WM_COPYDATA of this tag sent just before WM_LAUNCHER_ACTIVATE.
#include "Messages.h"
#include "WindowMessaging.h"

#include <cstdint>
#include <string>

constexpr std::uintptr_t kActivationTokenTag = 0x1133;

// Sends the token this process was started with, if it has one, to the running launcher.
void HandOnActivationToken(platform::HWND running);
// The token a WM_COPYDATA carries: false for another tag or for bytes that are no token.
bool ReadActivationToken(const platform::COPYDATASTRUCT& data, std::string& token);
