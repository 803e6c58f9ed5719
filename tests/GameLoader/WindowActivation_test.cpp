/*
 * Checks ReadActivationToken against a table of rows, each giving a COPYDATASTRUCT tag, its
 * payload and whether a token should come out. Each row builds a descriptor over its bytes. The
 * output string must then hold exactly those bytes when the token is read, and keep "unchanged"
 * when it is not. The rows accept 512 bytes and refuse 513, and they refuse empty payloads,
 * spaces, control characters, embedded zero bytes, non-ASCII text and the different tag 1.
 */
#include "WindowActivation.h"

#include "ActivationToken.h"

#include <gtest/gtest.h>

namespace {

struct TokenRow {
    const char* name;
    std::uintptr_t tag;
    std::string bytes;
    bool read;
};

void PrintTo(const TokenRow& row, std::ostream* out) { *out << row.name; }

class ActivationTokens : public ::testing::TestWithParam<TokenRow> {};

// Only a WM_COPYDATA of the token's tag carrying a plausible token is taken: whatever another
// process sends, nothing else reaches the desktop.
TEST_P(ActivationTokens, AreTakenOnlyFromTheirMessageAndOnlyWhenPlausible) {
    const TokenRow& row = GetParam();
    platform::COPYDATASTRUCT data;
    data.dwData = row.tag;
    // The size comes from the string, not from a C-string length, so nul_inside really sends 5
    // bytes with a zero at index 2 and is refused for it.
    data.cbData = static_cast<std::uint32_t>(row.bytes.size());
    data.lpData = const_cast<char*>(row.bytes.data());  // the system's descriptor points to bytes it never changes
    std::string token = "unchanged";
    EXPECT_EQ(ReadActivationToken(data, token), row.read);
    EXPECT_EQ(token, row.read ? row.bytes : "unchanged");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ActivationTokens,
    ::testing::ValuesIn(std::vector<TokenRow>{
        {"wayland_token", kActivationTokenTag, "gdk-1234_abcDEF-5", true},
        {"x11_startup_id", kActivationTokenTag, "vornakel_main-1-host-vornakel_main-0_TIME987654", true},
        {"longest", kActivationTokenTag, std::string(512, 'x'), true},
        {"too_long", kActivationTokenTag, std::string(513, 'x'), false},
        {"empty", kActivationTokenTag, "", false},
        {"space", kActivationTokenTag, "a b", false},
        {"control_character", kActivationTokenTag, "ab\ncd", false},
        {"nul_inside", kActivationTokenTag, std::string("ab\0cd", 5), false},
        {"non_ascii", kActivationTokenTag, "令牌", false},
        {"platform_notice_tag", 1, "gdk-1234", false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
