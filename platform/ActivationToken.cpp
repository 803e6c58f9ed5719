/*
 * Accepts a token only if it is 1 to 512 characters, each printable ASCII without space.
 */
#include "ActivationToken.h"

namespace platform {

bool IsPlausibleActivationToken(std::string_view token) {
    constexpr std::size_t kMaxLength = 512;
    if (token.empty() || token.size() > kMaxLength) return false;
    for (const char c : token) {
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace platform
