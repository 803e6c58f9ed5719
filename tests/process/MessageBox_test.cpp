// The launcher's message box on a real X server, over a launcher window, driven with the
// pointer and the desktop's close as a player would.
#include "DesktopSession.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;

class DesktopMsgBox : public ::testing::Test {
protected:
    // The box up over its owner; its place on the screen.
    std::pair<int, int> Open() {
        m_host = std::make_unique<ChildProcess>(kBin + "/msgbox-host", std::vector<std::string>{"释放文件出错"},
                                                m_session.Environment().Root(), true);
        EXPECT_TRUE(m_session.WaitForShownWindow("CustomMsgBox"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // drawn and placed
        m_strBox = m_session.ShownWindow("CustomMsgBox");
        return m_session.WindowPosition(m_strBox);
    }
    void Click(int x, int y) {
        m_session.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click", "1"});
    }
    // The desktop's close, as a window manager sends it for Alt+F4.
    int DesktopClose() {
        ChildProcess close(kBin + "/x-close", {m_strBox}, m_session.Environment().Root(), true);
        return close.Wait(10000);
    }
    std::string Closed() {
        EXPECT_TRUE(m_host->WaitForOutput("result=", 10000)) << m_host->Stdout() << m_host->Stderr();
        EXPECT_EQ(m_host->Wait(10000), 0);
        const std::string out = m_host->Stdout();
        return out.substr(out.find("result="));
    }

    DesktopSession m_session;
    std::unique_ptr<ChildProcess> m_host;
    std::string m_strBox;
};

TEST_F(DesktopMsgBox, OkGivesOneAndClosesTheOwner) {
    const auto [x, y] = Open();
    Click(x + 220, y + 224);
    EXPECT_EQ(Closed(), "result=1 owner=closed\n");
}

TEST_F(DesktopMsgBox, TheCrossGivesEightAndClosesTheOwner) {
    const auto [x, y] = Open();
    Click(x + 420, y + 20);
    EXPECT_EQ(Closed(), "result=8 owner=closed\n");
}

TEST_F(DesktopMsgBox, TheDesktopsCloseGivesZeroAndLeavesTheOwner) {
    Open();
    EXPECT_EQ(DesktopClose(), 0);
    EXPECT_EQ(Closed(), "result=0 owner=open\n");
}

// A layout that cannot be built: the system's error box, with the error sign beside its text,
// wide enough for the desktop to show its whole caption; its OK ends the program with 1.
TEST_F(DesktopMsgBox, TheLayoutFailureBoxShowsTheErrorSignAndItsWholeCaption) {
    ChildProcess host(kBin + "/skinned-window-host", {"--desktop", "NoSuchLayout.xml"}, m_session.Environment().Root(), true);
    ASSERT_TRUE(m_session.WaitForShownWindow("NoSuchLayout.xml"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // drawn and placed
    const std::string box = m_session.ShownWindow("NoSuchLayout.xml");
    const DesktopSession::Geometry place = m_session.RealGeometry(box);
    EXPECT_GE(place.width, 300);
    const std::string folder = kBin + "/../test-pictures";
    ChildProcess shot(kBin + "/screen-shot", {"--measure", "#e01b24", folder + "/layout-failure-box.png"}, m_session.Environment().Root(),
                      true);
    ASSERT_EQ(shot.Wait(20000), 0) << shot.Stderr();
    // "#e01b24 at X,Y size WxH": the sign's disc, inside the box.
    int x = -1, y = -1, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(shot.Stdout().c_str(), "#e01b24 at %d,%d size %dx%d", &x, &y, &width, &height), 4) << shot.Stdout();
    EXPECT_GE(width, 40);
    EXPECT_GE(height, 40);
    EXPECT_GE(x, place.x);
    EXPECT_LE(x + width, place.x + place.width);
    EXPECT_GE(y, place.y);
    EXPECT_LE(y + height, place.y + place.height);
    m_session.Xdotool({"windowfocus", box, "sleep", "0.2", "key", "Return"});
    EXPECT_EQ(host.Wait(10000), 1);
}

// A click on the owner beside the box: the box moves a pixel up and left and back, and rests
// where it was.
TEST_F(DesktopMsgBox, AClickOnTheOwnerShakesTheBoxAndItEndsWhereItStarted) {
    const auto [x, y] = Open();
    ASSERT_TRUE(m_host->WaitForOutput("box-at=" + std::to_string(x) + "," + std::to_string(y) + "\n", 5000))
        << m_host->Stdout();
    Click(x - 100, y);
    EXPECT_TRUE(m_host->WaitForOutput("box-at=" + std::to_string(x - 1) + "," + std::to_string(y - 1) + "\n", 5000))
        << m_host->Stdout();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(m_session.WindowPosition(m_strBox), std::make_pair(x, y));
    const std::string out = m_host->Stdout();
    EXPECT_EQ(out.substr(out.rfind("box-at=")), "box-at=" + std::to_string(x) + "," + std::to_string(y) + "\n");
    EXPECT_EQ(DesktopClose(), 0);
    EXPECT_EQ(Closed(), "result=0 owner=open\n");
}

// The box moved by the desktop during its shake stays where it was put: the shake's steps go
// from there, so it rests within its one-pixel step of the new place, and the window's own
// record follows it.
TEST_F(DesktopMsgBox, AMoveDuringTheShakeIsKept) {
    const auto [x, y] = Open();
    ASSERT_TRUE(m_host->WaitForOutput("box-at=" + std::to_string(x) + "," + std::to_string(y) + "\n", 5000))
        << m_host->Stdout();
    Click(x - 100, y);
    ASSERT_TRUE(m_host->WaitForOutput("box-at=" + std::to_string(x - 1) + "," + std::to_string(y - 1) + "\n", 5000))
        << m_host->Stdout();
    m_session.Xdotool({"windowmove", m_strBox, std::to_string(x + 150), std::to_string(y + 80)});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto [restX, restY] = m_session.WindowPosition(m_strBox);
    EXPECT_NEAR(restX, x + 150, 1);
    EXPECT_NEAR(restY, y + 80, 1);
    const std::string out = m_host->Stdout();
    EXPECT_EQ(out.substr(out.rfind("box-at=")), "box-at=" + std::to_string(restX) + "," + std::to_string(restY) + "\n") << out;
    EXPECT_EQ(DesktopClose(), 0);
    EXPECT_EQ(Closed(), "result=0 owner=open\n");
}

}  // namespace

namespace {

// The real launcher with the game's page on the desktop, while a box waits in its nested loop:
// the page's own close, and the system's box for a network failure closed under it.
class DesktopNestedLoops : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& siteOptions) {
        m_platform = std::make_unique<ChildProcess>(kBin + "/tidewell-sim", std::vector<std::string>{"window"},
                                                    m_session.Environment().Root());
        ASSERT_TRUE(m_platform->WaitForOutput("hwnd=", 5000));
        const std::string out = m_platform->Stdout();
        const std::string winid = out.substr(out.find("hwnd=") + 5, out.find('\n') - out.find("hwnd=") - 5);
        m_session.StartSite(siteOptions);
        m_session.StartLauncher({"--source=TW", "--token=t1", "--winid=" + winid});
        m_hLauncher = WaitForWindow(L"Kaldrenmoor", 20000);
        ASSERT_NE(m_hLauncher, 0);
    }
    void Post(platform::UINT message, platform::WPARAM wParam = 0) {
        ASSERT_TRUE(platform::PostMessageW(m_hLauncher, message, wParam, 0));
    }
    // The system's boxes shown now, one line each.
    int SystemBoxes() const {
        const std::string found = m_session.Xdotool({"search", "--onlyvisible", "--name", "^提示$"});
        int boxes = 0;
        for (const char c : found) boxes += c == '\n';
        return boxes;
    }
    bool WaitForSystemBoxes(int count) const {
        for (int i = 0; i < 500; ++i) {
            if (SystemBoxes() == count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    int Notices() const {
        const std::string out = m_platform->Stdout();
        int notices = 0;
        for (std::size_t at = out.find("msg=74 "); at != std::string::npos; at = out.find("msg=74 ", at + 1)) ++notices;
        return notices;
    }

    DesktopSession m_session;
    std::unique_ptr<ChildProcess> m_platform;
    platform::HWND m_hLauncher = 0;
};

TEST_F(DesktopNestedLoops, ThePagesCloseWhileTheUnpackingBoxIsUp) {
    Start({"--call-delay", "2500", "--call", "{\"funcation_name\":\"close_wnd\"}"});
    Post(1134, 1);
    ASSERT_TRUE(m_session.WaitForShownWindow("CustomMsgBox")) << m_session.Log();
    EXPECT_EQ(m_session.Launcher().Wait(30000), 0) << m_session.Launcher().Stderr();
    EXPECT_NE(m_session.Log().find("close_wnd call"), std::string::npos);
    EXPECT_EQ(Notices(), 1);
}

// The system's box goes with its owner; the close procedure after it still runs.
TEST_F(DesktopNestedLoops, TheCloseProcedureWhileTheNetworkBoxIsUp) {
    Start({});
    Post(1137);
    ASSERT_TRUE(WaitForSystemBoxes(1));
    Post(1130);
    EXPECT_EQ(m_session.Launcher().Wait(30000), 0) << m_session.Launcher().Stderr();
    EXPECT_EQ(Notices(), 2);
}

TEST_F(DesktopNestedLoops, TwoNetworkFailuresStackTwoBoxesAndSendTwoNotices) {
    Start({});
    Post(1137);
    ASSERT_TRUE(WaitForSystemBoxes(1));
    Post(1137);
    ASSERT_TRUE(WaitForSystemBoxes(2));
    Post(WM_CLOSE);
    EXPECT_EQ(m_session.Launcher().Wait(30000), 0) << m_session.Launcher().Stderr();
    EXPECT_EQ(Notices(), 2);
}

}  // namespace
