#include "LoopWait.h"

#include "WindowCore.h"

#include <chrono>

bool Eventually(const std::function<bool()>& condition, int milliseconds) {
    // A thread timer's tick wakes the loop, so the condition is looked at without a message
    // for any window.
    const UINT_PTR tick = ::SetTimer(nullptr, 0, 10, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    platform::RunModalLoop([&] { return !condition() && std::chrono::steady_clock::now() < deadline; });
    ::KillTimer(nullptr, tick);
    return condition();
}
