// The real launcher, off screen, while its message box waits in a nested loop: whatever ends
// the window meanwhile (the page's close, another process's WM_CLOSE or WM_QUIT, a second
// failure), the launcher ends cleanly with the platform notices its close procedures owe.
#include "ChildProcess.h"
#include "IsolatedEnvironment.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;
constexpr platform::UINT kClose = 1130;
constexpr platform::UINT kUnpacked = 1134;
constexpr platform::WPARAM kUnpackFailed = 1;

class NestedLoops : public ::testing::Test {
protected:
    void SetUp() override {
        m_platform = std::make_unique<ChildProcess>(kBin + "/tidewell-sim", std::vector<std::string>{"window"},
                                                    m_environment.Root());
        ASSERT_TRUE(m_platform->WaitForOutput("hwnd=", 5000));
        const std::string out = m_platform->Stdout();
        const std::string winid = out.substr(out.find("hwnd=") + 5, out.find('\n') - out.find("hwnd=") - 5);
        m_launcher = std::make_unique<ChildProcess>(
            kBin + "/vornakel_main", std::vector<std::string>{"--source=TW", "--token=t", "--winid=" + winid},
            m_environment.Root());
        m_hLauncher = WaitForWindow(L"Kaldrenmoor");
        ASSERT_NE(m_hLauncher, 0);
    }
    void TearDown() override {
        if (m_launcher->IsRunning()) m_launcher->Kill();
    }
    void Post(platform::UINT message, platform::WPARAM wParam = 0) {
        ASSERT_TRUE(platform::PostMessageW(m_hLauncher, message, wParam, 0));
    }
    // The unpacking-error box is up, waiting in its loop.
    void WaitForBox() { ASSERT_NE(WaitForWindow(L"CustomMsgBox"), 0); }
    // The platform notices the platform window has received by the launcher's end.
    int Notices() const {
        const std::string out = m_platform->Stdout();
        int notices = 0;
        for (std::size_t at = out.find("msg=74 "); at != std::string::npos; at = out.find("msg=74 ", at + 1)) ++notices;
        return notices;
    }
    int LauncherExit() { return m_launcher->Wait(20000); }

    IsolatedEnvironment m_environment;
    std::unique_ptr<ChildProcess> m_platform;
    std::unique_ptr<ChildProcess> m_launcher;
    platform::HWND m_hLauncher = 0;
};

// What the page's close_wnd posts: the close procedure (one notice) ends the window under its
// own box, whose handler then finds its window gone.
TEST_F(NestedLoops, TheCloseProcedureWhileTheUnpackingBoxIsUp) {
    Post(kUnpacked, kUnpackFailed);
    WaitForBox();
    Post(kClose);
    EXPECT_EQ(LauncherExit(), 0) << m_launcher->Stderr();
    EXPECT_EQ(Notices(), 1);
}

TEST_F(NestedLoops, AnotherProcessClosesTheWindowWhileTheUnpackingBoxIsUp) {
    Post(kUnpacked, kUnpackFailed);
    WaitForBox();
    Post(WM_CLOSE);
    EXPECT_EQ(LauncherExit(), 0) << m_launcher->Stderr();
    EXPECT_EQ(Notices(), 0);
}

// Sixty-one failures, each box's loop taking the next; then the window closes under all of them.
TEST_F(NestedLoops, SixtyOneNestedBoxesThenAClose) {
    for (int i = 0; i < 61; ++i) Post(kUnpacked, kUnpackFailed);
    Post(WM_CLOSE);
    EXPECT_EQ(LauncherExit(), 0) << m_launcher->Stderr();
    EXPECT_EQ(Notices(), 0);
}

// A WM_QUIT from another process ends the box's loop at once and then the launcher's.
TEST_F(NestedLoops, AQuitFromAnotherProcessEndsTheBoxAndTheLauncher) {
    Post(kUnpacked, kUnpackFailed);
    WaitForBox();
    Post(WM_QUIT);
    EXPECT_EQ(LauncherExit(), 0) << m_launcher->Stderr();
    EXPECT_EQ(Notices(), 0);
}

}  // namespace
