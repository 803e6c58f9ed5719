#pragma once
// Waiting in a test for what the window core's loop and the desktop bring about.
#include <functional>

// Serves the window core's messages and the desktop's events until the condition holds;
// false when it still does not after the time given.
bool Eventually(const std::function<bool()>& condition, int milliseconds = 10000);
// Serves them long enough for whatever a request could still cause to have arrived.
inline void Settle() { Eventually([] { return false; }, 300); }
