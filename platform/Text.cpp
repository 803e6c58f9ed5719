/*
 * Replaces text in place, and reads a leading decimal number whose result saturates at the 32-bit
 * bounds.
 */
#include "Text.h"

#include <cwctype>
#include <limits>

namespace platform {

void ReplaceAll(std::wstring& text, std::wstring_view search, std::wstring_view replacement) {
    if (search.empty()) return;
    std::size_t position = 0;
    while ((position = text.find(search, position)) != std::wstring::npos) {
        text.replace(position, search.size(), replacement);
        // Resuming after the inserted text keeps a replacement that contains the search text from
        // matching again: "a" replaced by "aa" gives "aa" and ends.
        position += replacement.size();
    }
}

std::int32_t ParseLeadingInt32(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Capping at 2^31 after each digit keeps a long run of digits from overflowing, and still
        // lets "-2147483648" come out exact.
        if (value > kLimit) value = kLimit;
    }
    // At most -2147483648, which fits.
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(value > std::numeric_limits<std::int32_t>::max()
                                         ? std::numeric_limits<std::int32_t>::max()
                                         : value);
}

}  // namespace platform
