#include "ActivationToken.h"

#include <cstdlib>

namespace platform {

std::string StartupActivationToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* token = std::getenv(name);
        if (token != nullptr && IsPlausibleActivationToken(token)) return token;
    }
    return {};
}

bool IsPlausibleActivationToken(std::string_view token) {
    constexpr std::size_t kMaxLength = 512;
    if (token.empty() || token.size() > kMaxLength) return false;
    for (const char c : token) {
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace platform
