// The launcher's window as the desktop really has it, read from the X server (xwininfo, its
// hints) and from pictures of the whole screen, with or without a window manager: scripts/test
// runs these once on a bare X server and once under openbox.
#include "DesktopSession.h"
#include "HttpTestServer.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;
constexpr int kWidth = 960, kHeight = 620;      // GameLoader.xml
constexpr int kBoxWidth = 440, kBoxHeight = 260;  // CustomMsgBox.xml

class DesktopGeometry : public ::testing::Test {
protected:
    // A plain background, so the window's real edges show in pictures of the screen.
    void SetUp() override {
        ChildProcess background("/usr/bin/xsetroot", {"-solid", "#3a6ea5"}, m_session.Environment().Root(), true);
        background.Wait(10000);
        m_session.StartSite();
    }
    // The launcher with the game's page, shown and drawn.
    std::string OpenLauncher() {
        m_session.StartLauncher({"--source=TW", "--token=t1"});
        EXPECT_TRUE(m_session.WaitForShownWindow("Kaldrenmoor")) << m_session.Log();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // placed, the page drawn
        return m_session.ShownWindow("Kaldrenmoor");
    }
    std::string Picture(const std::string& name) const {
        const std::string folder = std::string(VK_BIN_DIR) + "/../test-pictures";
        std::filesystem::create_directories(folder);
        return folder + "/" + name + ".png";
    }

    DesktopSession m_session;
};

// The layout fixes 960x620: the window, its size hints and what the screen shows are that,
// whatever the page inside would like (the stand-in's page is taller).
TEST_F(DesktopGeometry, TheWindowIsExactlyItsLayoutsSize) {
    const std::string window = OpenLauncher();
    const DesktopSession::Geometry real = m_session.RealGeometry(window);
    EXPECT_EQ(real.width, kWidth);
    EXPECT_EQ(real.height, kHeight);
    const std::string hints = m_session.Property(window, "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("minimum size: 960 by 620"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 960 by 620"), std::string::npos) << hints;
    // The desktop entry's StartupWMClass names both parts.
    EXPECT_NE(m_session.Property(window, "WM_CLASS").find("\"vornakel_main\", \"vornakel_main\""), std::string::npos);
    // On the whole screen: the page inside the window's last row, the desktop just below it
    // (a band below the layout would show the window's own black there).
    const std::vector<std::string> colours = m_session.ScreenColours(
        Picture("launcher-geometry"),
        {{real.x + kWidth / 2, real.y + kHeight - 2}, {real.x + kWidth / 2, real.y + kHeight + 4}, {2, 1020}});
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_NE(colours[0], colours[2]) << "the page reaches the window's last row";
    EXPECT_EQ(colours[1], colours[2]) << "below the window is the desktop";
}

// Wherever the desktop puts the window (its window manager's placement, a move), the box of a
// failed unpacking is centred over the window's real place.
TEST_F(DesktopGeometry, TheBoxIsCentredOverTheWindowWhereTheDesktopHasIt) {
    for (const auto& [x, y] : {std::pair{-1, -1}, std::pair{300, 350}, std::pair{40, 60}}) {
        const std::string window = OpenLauncher();
        if (x >= 0) {
            m_session.Xdotool({"windowmove", window, std::to_string(x), std::to_string(y)});
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        const DesktopSession::Geometry owner = m_session.RealGeometry(window);
        if (x >= 0) {
            EXPECT_EQ(owner.x, x);
            EXPECT_EQ(owner.y, y);
        }
        ASSERT_TRUE(platform::PostMessageW(WaitForWindow(L"Kaldrenmoor"), 1134, 1, 0));
        ASSERT_TRUE(m_session.WaitForShownWindow("CustomMsgBox"));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const DesktopSession::Geometry box = m_session.RealGeometry(m_session.ShownWindow("CustomMsgBox"));
        EXPECT_EQ(box.x, owner.x + (kWidth - kBoxWidth) / 2) << "owner at " << owner.x << "," << owner.y;
        EXPECT_EQ(box.y, owner.y + (kHeight - kBoxHeight) / 2) << "owner at " << owner.x << "," << owner.y;
        // Its OK closes the launcher too.
        m_session.Xdotool({"mousemove", std::to_string(box.x + 220), std::to_string(box.y + 224), "sleep", "0.2", "click", "1"});
        EXPECT_EQ(m_session.Launcher().Wait(20000), 0);
    }
}

// A second start brings the window back however the player left it: minimised by its own
// button, or covered by another window that has the keyboard.
TEST_F(DesktopGeometry, ASecondStartRestoresAndRaisesTheWindow) {
    const std::string window = OpenLauncher();
    const auto secondStart = [&] {
        ChildProcess second(kBin + "/vornakel_main", {"--source=TW"}, m_session.Environment().Root(), true);
        EXPECT_EQ(second.Wait(10000), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    };
    // The window that has the keyboard (GTK gives it to a child of the window: its client window).
    const auto focused = [&] { return m_session.Xdotool({"getwindowfocus"}) == window + "\n"; };
    ChildProcess manager("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, m_session.Environment().Root(), true);
    manager.Wait(10000);
    // Without a window manager nothing can be minimised.
    const bool windowManager = manager.Stdout().find("window id") != std::string::npos;
    const auto viewable = [&] {
        ChildProcess info("/usr/bin/xwininfo", {"-id", window}, m_session.Environment().Root(), true);
        info.Wait(10000);
        return info.Stdout().find("Map State: IsViewable") != std::string::npos;
    };

    ASSERT_TRUE(platform::PostMessageW(WaitForWindow(L"Kaldrenmoor"), 1129, 0, 0));  // the page's min_wnd
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    if (windowManager) EXPECT_FALSE(viewable()) << "minimised";
    secondStart();
    EXPECT_TRUE(viewable()) << "restored";
    EXPECT_TRUE(focused());

    // Another program's window over it, with the keyboard.
    HttpTestServer server(18574, 200, "<html><head><title>shop</title></head><body>shop</body></html>");
    ChildProcess other(kBin + "/pagehost-host", {"--dialog=600,500,http://127.0.0.1:18574/", "--quit-after=30000"},
                       m_session.Environment().Root(), true);
    std::string dialog;
    for (int i = 0; i < 100 && dialog.empty(); ++i) {
        dialog = m_session.Xdotool({"search", "--onlyvisible", "--pid", std::to_string(other.Pid())});
        dialog = dialog.substr(0, dialog.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(dialog.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    m_session.Xdotool({"windowactivate", dialog});
    m_session.Xdotool({"windowfocus", dialog});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(focused());
    secondStart();
    EXPECT_TRUE(focused()) << "raised and given the keyboard";
    other.Terminate();
    platform::PostMessageW(WaitForWindow(L"Kaldrenmoor"), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_session.Launcher().Wait(20000), 0);
}

}  // namespace
