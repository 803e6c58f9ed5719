/*
 * Tests CBridgeRefusals, which turns a refused g_callCppFunc call into a log line, or into
 * nothing. Refuse logs once for each origin and for each kind of origin: vouched for (true) or
 * claimed by a frame (false). Remembered callers are capped in count and size. A long origin is
 * cut, and the line shows its full length.
 */
#include "BridgeRefusals.h"

#include <gtest/gtest.h>

namespace {

TEST(BridgeRefusals, EachCallerIsLoggedOnceAndAFrameSpeaksOnlyForItself) {
    CBridgeRefusals refusals;
    EXPECT_EQ(refusals.Refuse(L"https://other.example", true), L"g_callCppFunc refused from https://other.example");
    // A repeat of the same origin and kind logs nothing.
    EXPECT_EQ(refusals.Refuse(L"https://other.example", true), std::nullopt);
    // The same words from a frame are its own claim, not the browser's record.
    EXPECT_EQ(refusals.Refuse(L"https://other.example", false),
              L"g_callCppFunc refused from a frame claiming https://other.example");
    EXPECT_EQ(refusals.Refuse(L"https://other.example", false), std::nullopt);
}

// A page that makes up thousands of long callers costs a bounded memory and a bounded log.
TEST(BridgeRefusals, MadeUpCallersWithoutEndAreRememberedAndLoggedWithinABound) {
    CBridgeRefusals refusals;
    std::size_t lines = 0;
    std::size_t loggedChars = 0;
    for (int i = 0; i < 2000; ++i) {
        // Each origin is distinct through its number prefix and is over 100,000 characters long.
        const std::wstring origin = std::to_wstring(i) + std::wstring(100 * 1024, L'a');
        if (const std::optional<std::wstring> line = refusals.Refuse(origin, i % 2 == 0)) {
            ++lines;
            loggedChars += line->size();
            EXPECT_LE(line->size(), 400u);
        }
    }
    EXPECT_EQ(lines, CBridgeRefusals::kMaxCallers + 1) << "one line per caller, then one that says the rest are not";
    EXPECT_EQ(refusals.RememberedCallers(), CBridgeRefusals::kMaxCallers);
    EXPECT_LE(refusals.RememberedChars(), CBridgeRefusals::kMaxCallers * 320);
    EXPECT_LE(loggedChars, 8000u);
}

TEST(BridgeRefusals, ALongCallerIsCutWithItsTrueLength) {
    CBridgeRefusals refusals;
    const std::wstring origin = L"https://" + std::wstring(1000, L'x');
    const std::optional<std::wstring> line = refusals.Refuse(origin, true);
    ASSERT_TRUE(line.has_value());
    // The origin is 8 + 1000 = 1008 characters long; the line shows its first kMaxShownChars and
    // that count.
    EXPECT_EQ(*line, L"g_callCppFunc refused from " + origin.substr(0, CBridgeRefusals::kMaxShownChars) +
                         L"… (1008 characters)");
}

}  // namespace
