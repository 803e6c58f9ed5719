/*
 * Tests GameLoaderWnd from two sides. ParseCmdJson is called directly: a table of command texts
 * checks which ones are accepted and how their string members fill m_params. Further tests check
 * that each key lands in its own member, that winid also goes to the settings file, and that a
 * real command line survives ParseCmdParam followed by ParseCmdJson. The MainWindow fixture then
 * builds the window as start-up does, on the headless display, and drives it with launcher
 * messages. It covers progress, activation, showing, closing and the download page's buttons.
 * Every test runs inside its own IsolatedEnvironment.
 */
#include "GameLoaderWnd.h"

#include "CmdParam.h"
#include "IsolatedEnvironment.h"
#include "MainWindowStart.h"
#include "PlatformSettings.h"

#include "Text.h"

#include "CustomMessages.h"
#include "IeBrowserUI.h"

#include "UIContainer.h"
#include "UILabel.h"
#include "display/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

// Expected outcome for one command text: whether ParseCmdJson succeeds, and the values of six
// m_params members; other members go unchecked here.
struct RecordRow {
    const char* name;
    std::wstring cmdJson;
    bool parsed;
    std::wstring winId, source, token, gameMgrId, instGamePath;
    std::int32_t installed;
};

void PrintTo(const RecordRow& row, std::ostream* out) { *out << row.name; }

class ParseCmdJsonRows : public ::testing::TestWithParam<RecordRow> {
protected:
    IsolatedEnvironment m_environment;
};

TEST_P(ParseCmdJsonRows, FillsTheRecord) {
    const RecordRow& row = GetParam();
    GameLoaderWnd window(row.cmdJson);
    EXPECT_EQ(window.ParseCmdJson(), row.parsed);
    EXPECT_EQ(window.m_params.m_strWinId, row.winId);
    EXPECT_EQ(window.m_params.m_strSource, row.source);
    EXPECT_EQ(window.m_params.m_strToken, row.token);
    EXPECT_EQ(window.m_params.m_strGameMgrId, row.gameMgrId);
    EXPECT_EQ(window.m_params.m_strInstGamePath, row.instGamePath);
    EXPECT_EQ(window.m_params.m_nGameInstalled, row.installed);
}

// Only a whole JSON document parses, so a program path, option text or trailing text after the
// object fails. Any JSON root parses, but only string members of an object are copied; numbers,
// null and arrays leave the defaults. "installed" is read from a string by its leading digits
// after spaces: "  12abc" gives 12, "abc" gives 0, and "99999999999" saturates at 2147483647, the
// int32 maximum. A number for "installed" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseCmdJsonRows,
    ::testing::ValuesIn(std::vector<RecordRow>{
        {"options_text", L"{\"source\":\"TW\",\"token\":\"t0k\",\"winid\":\"1050\"}\n", true, L"1050", L"TW", L"t0k", L"", L"", 0},
        {"platform_json", L"{\"token\":\"abc\",\"gameMgrId\":\"77\"}", true, L"", L"", L"abc", L"77", L"", 0},
        {"empty_text", L"", false, L"", L"", L"", L"", L"", 0},
        {"program_path_is_not_json", L"/opt/vornakel/vornakel_main", false, L"", L"", L"", L"", L"", 0},
        {"token_option_alone", L"--token=abc", false, L"", L"", L"", L"", L"", 0},
        {"installed_string", L"{\"installed\":\"1\"}", true, L"", L"", L"", L"", L"", 1},
        {"installed_number_ignored", L"{\"installed\":1}", true, L"", L"", L"", L"", L"", 0},
        {"trailing_text_is_not_json", L"{\"source\":\"TW\"} x", false, L"", L"", L"", L"", L"", 0},
        {"installed_leading_digits", L"{\"installed\":\"  12abc\"}", true, L"", L"", L"", L"", L"", 12},
        {"installed_no_digits", L"{\"installed\":\"abc\"}", true, L"", L"", L"", L"", L"", 0},
        {"installed_saturates", L"{\"installed\":\"99999999999\"}", true, L"", L"", L"", L"", L"", 2147483647},
        {"non_string_members_ignored", L"{\"source\":5,\"token\":null,\"winid\":[1]}", true, L"", L"", L"", L"", L"", 0},
        {"array_root", L"[1,2]", true, L"", L"", L"", L"", L"", 0},
        {"number_root", L"5", true, L"", L"", L"", L"", L"", 0},
        {"chinese_path", L"{\"instGamePath\":\"D:\\\\游戏\"}", true, L"", L"", L"", L"", L"D:\\游戏", 0},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// Ten keys, ten different values: each member takes its own key's value.
TEST(ParseCmdJson, EveryKeyFillsItsOwnMember) {
    IsolatedEnvironment environment;
    // Ten distinct values show any two members that take each other's key; "installed" arrives as
    // the string "6" and is stored as the number 6.
    GameLoaderWnd window(L"{\"winid\":\"1\",\"source\":\"2\",\"tokenLogin\":\"3\",\"token\":\"4\",\"twext\":\"5\","
                         L"\"installed\":\"6\",\"gameMgrId\":\"7\",\"typeMode\":\"8\",\"instGamePath\":\"9\","
                         L"\"cacheGamePath\":\"10\"}");
    ASSERT_TRUE(window.ParseCmdJson());
    EXPECT_EQ(window.m_params.m_strWinId, L"1");
    EXPECT_EQ(window.m_params.m_strSource, L"2");
    EXPECT_EQ(window.m_params.m_strTokenLogin, L"3");
    EXPECT_EQ(window.m_params.m_strToken, L"4");
    EXPECT_EQ(window.m_params.m_strTwExt, L"5");
    EXPECT_EQ(window.m_params.m_nGameInstalled, 6);
    EXPECT_EQ(window.m_params.m_strGameMgrId, L"7");
    EXPECT_EQ(window.m_params.m_strTypeMode, L"8");
    EXPECT_EQ(window.m_params.m_strInstGamePath, L"9");
    EXPECT_EQ(window.m_params.m_strCacheGamePath, L"10");
}

// Parsing has a side effect: winid is written to the settings file, which is the record IsGameExit
// later reads to find the platform window.
TEST(ParseCmdJson, WinIdIsRecordedInTheSettingsFile) {
    IsolatedEnvironment environment;
    GameLoaderWnd window(L"{\"winid\":\"1050\",\"source\":\"TW\"}");
    ASSERT_TRUE(window.ParseCmdJson());
    std::wstring stored;
    ASSERT_TRUE(GetPlatformWindowId(SettingsPath(), stored));
    EXPECT_EQ(stored, L"1050");
}

TEST(ParseCmdJson, CommandLineToRecordEndToEnd) {
    IsolatedEnvironment environment;
    std::wstring cmdJson;
    // ParseCmdParam turns the --key=value options into the JSON text. The value with a space and
    // the non-ASCII token must come through both steps unchanged.
    ASSERT_TRUE(ParseCmdParam(cmdJson, platform::BuildCommandLine({L"p", L"--source=TW", L"--winid=1050",
                                                                    L"--token=令牌", L"--instGamePath=D:\\My Games"})));
    GameLoaderWnd window(cmdJson);
    ASSERT_TRUE(window.ParseCmdJson());
    EXPECT_EQ(window.m_params.m_strSource, L"TW");
    EXPECT_EQ(window.m_params.m_strWinId, L"1050");
    EXPECT_EQ(window.m_params.m_strToken, L"令牌");
    EXPECT_EQ(window.m_params.m_strInstGamePath, L"D:\\My Games");
}

// The main window off screen, created as start-up creates it, driven by its messages.
class MainWindow : public ::testing::Test {
protected:
    void Open(const std::wstring& cmdJson) {
        m_pWindow = CreateMainWindow(cmdJson);
        ASSERT_NE(m_pWindow, nullptr);
        m_hWnd = m_pWindow->GetHWND();
    }
    // The tests also call this themselves to close one window before opening the next within the
    // same test. The drain lets the messages posted by the window's end run before anything else
    // starts.
    void TearDown() override {
        if (platform::IsWindow(m_hWnd)) platform::DestroyWindow(m_hWnd);
        Drain();
    }
    // Runs the loop over what has been posted, until the window's end posts the quit.
    void Drain() {
        platform::QueuedMSG message;
        // WM_NULL is posted as a marker behind everything already queued. The loop stops when the
        // marker comes back, when the window is gone, or when GetMessageW returns 0 for the quit.
        platform::PostMessageW(m_hWnd, WM_NULL, 0, 0);
        while (platform::IsWindow(m_hWnd) && platform::GetMessageW(&message) != 0) {
            platform::DispatchMessageW(&message);
            if (message.message == WM_NULL) break;
        }
    }
    platform::LRESULT Send(platform::UINT message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0) {
        return platform::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // Both helpers look up layout controls by name, so renaming "progress" or "progTip" in the
    // layout breaks them.
    uikit::CProgressUI& Progress() { return *m_pWindow->PaintManager().FindControlAs<uikit::CProgressUI>("progress"); }
    std::string Tip() { return m_pWindow->PaintManager().FindControl("progTip")->GetText(); }
    // A reference dynamic_cast throws std::bad_cast unless the display is the headless one, so
    // these tests need it.
    uikit::CHeadlessDisplay& Headless() { return dynamic_cast<uikit::CHeadlessDisplay&>(uikit::Display()); }

    IsolatedEnvironment m_environment;
    GameLoaderWnd* m_pWindow = nullptr;
    platform::HWND m_hWnd = 0;
};

// CreateControl matches "IeBrowser" in any letter case and returns null for other names such as
// "WebBrowser". The wizard tab opens on page 0.
TEST_F(MainWindow, TheDesktopSeesItsTitleAndIconAndTheBrowserElementIsTheLaunchersOwn) {
    Open(L"{\"source\":\"TW\"}");
    EXPECT_EQ(Headless().Title(m_hWnd), L"Kaldrenmoor");
    EXPECT_TRUE(Headless().HasIcon(m_hWnd));
    EXPECT_NE(dynamic_cast<CIeBrowserUI*>(m_pWindow->PaintManager().FindControl("ie")), nullptr);
    for (const char* name : {"IeBrowser", "IEBROWSER", "iebrowser"}) {
        EXPECT_NE(dynamic_cast<CIeBrowserUI*>(m_pWindow->CreateControl(name).get()), nullptr) << name;
    }
    EXPECT_EQ(m_pWindow->CreateControl("WebBrowser"), nullptr);
    EXPECT_EQ(m_pWindow->PaintManager().FindControlAs<uikit::CTabLayoutUI>("wizardTab")->GetCurSel(), 0);
}

TEST_F(MainWindow, ProgressMessagesMoveTheBarAndChangeTheTipAfterTheBarWasFull) {
    Open(L"{}");
    const std::string initial = Tip();
    struct Step {
        platform::WPARAM percent;
        int value;
        bool released;  // the tip says the files are being released
    };
    // 40 moves the bar to 40. 150 is out of range, so the bar stays at 40 and the tip stays. The
    // first 100 fills the bar with the tip unchanged. A second 100 arrives while the bar is
    // already full, and only then does the tip change.
    for (const Step& step : {Step{40, 40, false}, Step{150, 40, false}, Step{100, 100, false}, Step{100, 100, true}}) {
        Send(WM_LAUNCHER_PROGRESS, step.percent);
        EXPECT_EQ(Progress().GetValue(), step.value) << step.percent;
        EXPECT_EQ(Tip(), step.released ? std::string("正在释放文件") : initial) << step.percent;
    }
    TearDown();
    Open(L"{}");
    // After a full bar, even the out-of-range 150 changes the tip, so the change depends on the
    // bar being full, not on the value sent.
    Send(WM_LAUNCHER_PROGRESS, 100);
    Send(WM_LAUNCHER_PROGRESS, 150);  // out of range: the bar keeps 100, the tip changes all the same
    EXPECT_EQ(Progress().GetValue(), 100);
    EXPECT_EQ(Tip(), "正在释放文件");
}

// A second start's message brings the window forward: restored when minimised, raised above
// the others, and left hidden when it is hidden.
TEST_F(MainWindow, ActivationRestoresRaisesAndKeepsAHiddenWindowHidden) {
    Open(L"{}");
    // A larger z-order value after activation is what shows the window was raised.
    const std::uint64_t before = platform::GetWindowZOrder(m_hWnd);
    const int raisedBefore = Headless().RaiseCount(m_hWnd);
    // The window is still hidden after Open, and activation raises it without showing it.
    Send(WM_LAUNCHER_ACTIVATE);
    EXPECT_FALSE(platform::IsWindowVisible(m_hWnd));
    EXPECT_GT(platform::GetWindowZOrder(m_hWnd), before);
    EXPECT_EQ(Headless().RaiseCount(m_hWnd), raisedBefore + 1);

    platform::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    Send(WM_LAUNCHER_MINIMIZE);
    EXPECT_TRUE(platform::IsIconic(m_hWnd));
    Send(WM_LAUNCHER_ACTIVATE);
    EXPECT_FALSE(platform::IsIconic(m_hWnd));
    EXPECT_TRUE(Headless().IsVisible(m_hWnd));
}

// The page has loaded: the window shows, unless the token is "1".
TEST_F(MainWindow, ThePageShowsTheWindowUnlessTheTokenIsOne) {
    // A token of "1" keeps the window hidden, while the browser control is made visible in both
    // cases.
    for (const auto& [cmdJson, shown] : {std::pair{L"{\"token\":\"t\"}", true}, std::pair{L"{\"token\":\"1\"}", false}}) {
        Open(cmdJson);
        Send(WM_LAUNCHER_SHOW);
        EXPECT_EQ(platform::IsWindowVisible(m_hWnd), shown);
        EXPECT_TRUE(m_pWindow->PaintManager().FindControl("ie")->IsVisible());
        TearDown();
    }
}

// The desktop's close and the caption's double click; the tray menu without a choice.
TEST_F(MainWindow, SystemCloseRunsTheCloseProcedureAndACaptionDoubleClickDoesNothing) {
    Open(L"{}");
    platform::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    // Answering 0 without maximising shows the double click is swallowed rather than passed to the
    // default handling.
    EXPECT_EQ(Send(WM_NCLBUTTONDBLCLK, HTCAPTION), 0);
    EXPECT_FALSE(platform::IsZoomed(m_hWnd));
    Send(WM_LAUNCHER_TRAY, 0, WM_RBUTTONDOWN);  // nobody picks "退出" off screen
    Send(WM_LAUNCHER_TRAY, 0, WM_LBUTTONDOWN);
    EXPECT_TRUE(platform::IsWindow(m_hWnd));
    // The window survives the send itself and is gone only after Drain, so the close procedure
    // finishes through queued messages.
    Send(WM_SYSCOMMAND, SC_CLOSE);
    Drain();
    EXPECT_FALSE(platform::IsWindow(m_hWnd));
}

TEST_F(MainWindow, TheDownloadPageButtonsMinimiseAndClose) {
    Open(L"{}");
    // Page 1 is selected first because the buttons clicked below are on it.
    m_pWindow->PaintManager().FindControlAs<uikit::CTabLayoutUI>("wizardTab")->SelectItem(1);
    platform::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    // The clicks land by window coordinates on the page's minimise and close buttons, so moving
    // those buttons in the layout breaks this test.
    Headless().InjectClick(m_hWnd, 914, 18);
    EXPECT_TRUE(platform::IsIconic(m_hWnd));
    platform::ShowWindow(m_hWnd, SW_RESTORE);
    Headless().InjectClick(m_hWnd, 942, 19);
    Drain();
    EXPECT_FALSE(platform::IsWindow(m_hWnd));
}

}  // namespace
