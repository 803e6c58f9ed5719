#pragma once
// The token with which the desktop lets a program bring a window to the front: on Wayland the
// xdg-activation token a launcher gives the program it starts (XDG_ACTIVATION_TOKEN), on X11
// its startup-notification identifier (DESKTOP_STARTUP_ID).
#include <string>
#include <string_view>

namespace platform {

// The token this process was started with; empty without one.
std::string StartupActivationToken();
// Whether a token that another process hands on may be passed to the desktop: 1 to 512
// printable ASCII characters, as the protocols' tokens are.
bool IsPlausibleActivationToken(std::string_view token);

}  // namespace platform
