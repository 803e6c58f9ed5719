/*
 * Checks IsGameExit, which decides whether a command text is the game-exit command, and checks the
 * record it sends to the platform. A table test runs JSON and literal texts through IsGameExit. A
 * byte-for-byte test pins down the 528-byte record that PlatformNotice builds. The last test
 * records a login source and a platform window handle in the settings file, then checks that
 * IsGameExit delivers that record to the window over WM_COPYDATA. It does so only when both
 * settings are present.
 */
#include "GameExit.h"
#include "PlatformNotice.h"
#include "PlatformSettings.h"

#include "IsolatedEnvironment.h"

#include "Text.h"
#include "WindowCore.h"
#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// One case: a label that also names the test, the command text, and whether IsGameExit must accept
// it.
struct ExitRow {
    const char* name;
    std::wstring text;
    bool isExit;
};

// Lets gtest report a failing case by its label rather than by its wide text.
void PrintTo(const ExitRow& row, std::ostream* out) { *out << row.name; }

class GameExitRows : public ::testing::TestWithParam<ExitRow> {
protected:
    IsolatedEnvironment m_environment;
};

TEST_P(GameExitRows, RecognisesOnlyTheGameExitCommand) { EXPECT_EQ(IsGameExit(GetParam().text), GetParam().isExit); }

// Only the number 1 under "type" is accepted, as 1 or 1.0, with other members beside it, plus the
// exact literals "type:1" and "{type:1}". A space or other letter case breaks the literal.
// 4294967297 is 2^32 + 1, whose low 32 bits are 1, so that row fails if the value is narrowed
// before it is compared.
INSTANTIATE_TEST_SUITE_P(Rows, GameExitRows,
                         ::testing::ValuesIn(std::vector<ExitRow>{
                             {"json_type_one", L"{\"type\":1}", true},
                             {"integral_float", L"{\"type\":1.0}", true},
                             {"with_other_members", L"{\"token\":\"t\",\"type\":1}", true},
                             {"literal_text", L"type:1", true},
                             {"literal_braces", L"{type:1}", true},
                             {"literal_with_space", L"{type: 1}", false},
                             {"literal_other_case", L"TYPE:1", false},
                             {"string_one", L"{\"type\":\"1\"}", false},
                             {"type_two", L"{\"type\":2}", false},
                             {"fraction", L"{\"type\":1.5}", false},
                             {"boolean", L"{\"type\":true}", false},
                             {"beyond_32_bits", L"{\"type\":4294967297}", false},
                             {"array_root", L"[1]", false},
                             {"number_root", L"5", false},
                             {"no_type", L"{\"source\":\"TW\"}", false},
                             {"empty", L"", false},
                             {"broken_json", L"{\"type\":1", false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// The record is all zeros except the three bytes set below, so any change to its length or layout
// fails here.
TEST(PlatformNotice, IsTheFixedRecordOf528Bytes) {
    std::vector<unsigned char> expected(528, 0);
    expected[0] = 1;
    expected[4] = '1';
    expected[524] = 1;
    const auto notice = PlatformNotice();
    EXPECT_EQ(std::vector<unsigned char>(notice.begin(), notice.end()), expected);
}

// A platform window on this thread: what it was sent, byte for byte.
struct Received {
    // Defaults to 99 rather than 0, so the later check that the sender was 0 cannot pass on an
    // entry that was never filled in.
    platform::WPARAM sender = 99;
    std::uintptr_t tag = 0;
    std::vector<unsigned char> bytes;
};
// Global because the window procedure is a plain function with no context; each row clears it
// before asking.
std::vector<Received> g_received;

platform::LRESULT PlatformWindowProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam) {
    // Copies cbData bytes from lpData during the call, together with wParam as the sender and
    // dwData as the tag, and answers 1; other messages take the default path.
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
        const auto* data = static_cast<const unsigned char*>(copy->lpData);
        g_received.push_back({wParam, copy->dwData, std::vector<unsigned char>(data, data + copy->cbData)});
        return 1;
    }
    return platform::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Whether the platform window is told depends on what the settings file holds.
TEST(GameExitNotice, GoesToTheRecordedPlatformWindowOnlyWithALoginSource) {
    IsolatedEnvironment environment;
    // A function-local static registers the class once per process, even when the test is
    // repeated.
    static const bool registered = platform::RegisterClassW(L"GameExitTestPlatform", &PlatformWindowProc);
    (void)registered;
    const platform::HWND window =
        platform::CreateWindowExW(0, L"GameExitTestPlatform", L"Tidewell", 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    // The handle goes into the settings as decimal text, the form SetPlatformWindowId stores.
    const std::wstring handle = std::to_wstring(window);
    const auto notice = PlatformNotice();
    struct Row {
        const char* settings;
        std::wstring loginSource, windowId;
        std::size_t notices;
    };
    // Both settings give one notice, and spaces before the handle or an "x" after it still find
    // the window. An empty login source or no recorded window gives none. IsGameExit returns true
    // in every row either way.
    for (const Row& row : {Row{"both", L"TW", handle, 1}, Row{"handle_with_spaces", L"TW", L"  " + handle + L"x", 1},
                           Row{"empty_login_source", L"", handle, 0}, Row{"no_window", L"TW", L"", 0}}) {
        // Deleting the settings file first stops a window id from an earlier row from reaching the
        // no_window row.
        std::remove(platform::WideToUtf8(SettingsPath()).c_str());
        SetLoginSource(row.loginSource, SettingsPath());
        if (!row.windowId.empty()) SetPlatformWindowId(row.windowId, SettingsPath());
        g_received.clear();
        EXPECT_TRUE(IsGameExit(L"{\"type\":1}")) << row.settings;
        ASSERT_EQ(g_received.size(), row.notices) << row.settings;
        if (row.notices == 0) continue;
        EXPECT_EQ(g_received[0].sender, 0u);
        EXPECT_EQ(g_received[0].tag, 1u);
        EXPECT_EQ(g_received[0].bytes, std::vector<unsigned char>(notice.begin(), notice.end()));
    }
    platform::DestroyWindow(window);
}

}  // namespace
