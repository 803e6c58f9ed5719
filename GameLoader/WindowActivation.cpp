#include "WindowActivation.h"

#include "ActivationToken.h"

void HandOnActivationToken(platform::HWND running) {
    std::string token = platform::StartupActivationToken();
    if (token.empty()) return;
    platform::COPYDATASTRUCT data;
    data.dwData = kActivationTokenTag;
    data.cbData = static_cast<std::uint32_t>(token.size());
    data.lpData = token.data();
    // Waited for, so the token is there before the activation it is for; a hung launcher is
    // given up after the send time-out.
    platform::SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&data));
}

bool ReadActivationToken(const platform::COPYDATASTRUCT& data, std::string& token) {
    if (data.dwData != kActivationTokenTag || data.lpData == nullptr) return false;
    const std::string received(static_cast<const char*>(data.lpData), data.cbData);
    if (!platform::IsPlausibleActivationToken(received)) return false;
    token = received;
    return true;
}
