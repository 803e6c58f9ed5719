// The launcher and the browser dialog on a native Wayland desktop, run by scripts/with-wayland
// (scripts/test does, under sway and under Weston); elsewhere they are skipped. Where the
// compositor places windows, the tests read what it reports (swaymsg, under sway).
#include "DesktopSession.h"
#include "HttpTestServer.h"
#include "PublishedWindow.h"

#include "WindowMessaging.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;

struct CompositorWindow {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;  // the surface, on the output
    bool focused = false;
};

class WaylandDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("WAYLAND_DISPLAY") == nullptr) GTEST_SKIP() << "no Wayland desktop (scripts/with-wayland)";
    }
    // Whether the compositor says where its windows are (sway's IPC).
    static bool CompositorReports() { return std::getenv("SWAYSOCK") != nullptr; }
    // The window with exactly this title as the compositor has it.
    CompositorWindow Window(const std::string& title) const {
        ChildProcess tree("/usr/bin/swaymsg", {"-r", "-t", "get_tree"}, m_session.Environment().Root(), true);
        tree.Wait(10000);
        Json::Value root;
        if (!Json::Reader().parse(tree.Stdout(), root)) return {};
        CompositorWindow window;
        const std::function<void(const Json::Value&)> walk = [&](const Json::Value& node) {
            if (node["name"].isString() && node["name"].asString() == title && node.isMember("app_id")) {
                window.found = true;
                window.x = node["rect"]["x"].asInt() + node["window_rect"]["x"].asInt();
                window.y = node["rect"]["y"].asInt() + node["window_rect"]["y"].asInt();
                window.width = node["window_rect"]["width"].asInt();
                window.height = node["window_rect"]["height"].asInt();
                window.focused = node["focused"].asBool();
            }
            for (const char* children : {"nodes", "floating_nodes"}) {
                for (const Json::Value& child : node[children]) walk(child);
            }
        };
        walk(root);
        return window;
    }
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 200; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The launcher with the game's page, shown.
    platform::HWND OpenLauncher(const std::vector<std::string>& siteOptions = {}) {
        m_session.StartSite(siteOptions);
        m_session.StartLauncher({"--source=TW", "--token=t1"});
        EXPECT_TRUE(m_session.WaitForSite("GET /client/loaded"));
        EXPECT_TRUE(m_session.WaitForLog("OnShowMainWnd enter")) << m_session.Log();
        return WaitForWindow(L"Kaldrenmoor");
    }
    void CloseLauncher(platform::HWND launcher) {
        platform::PostMessageW(launcher, WM_CLOSE, 0, 0);
        EXPECT_EQ(m_session.Launcher().Wait(10000), 0) << m_session.Launcher().Stderr();
    }
    std::size_t Count(const std::string& text) const {
        const std::string log = m_session.Log();
        std::size_t found = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
        return found;
    }

    DesktopSession m_session;
};

TEST_F(WaylandDesktop, TheWindowIsItsLayoutsSizeAndShowsThePage) {
    const platform::HWND launcher = OpenLauncher();
    ASSERT_NE(launcher, 0);
    if (CompositorReports()) {
        // The compositor maps the window a moment after the launcher shows it.
        CompositorWindow window;
        EXPECT_TRUE(WaitFor([&] {
            window = Window("Kaldrenmoor");
            return window.found && window.width > 0;
        }));
        EXPECT_EQ(window.width, 960);
        EXPECT_EQ(window.height, 620);
    }
    CloseLauncher(launcher);
}

// Another window has the focus; a second start, given an activation token by the desktop as a
// launcher gives one to each program it starts, brings the launcher to the front with it.
// Without xdg-activation (Weston 10) the raise is asked for all the same and nothing breaks.
TEST_F(WaylandDesktop, ASecondStartBringsTheLauncherToTheFront) {
    const platform::HWND launcher = OpenLauncher();
    ASSERT_NE(launcher, 0);
    HttpTestServer server(18572, 200, "<html><body>shop</body></html>");
    ChildProcess other(kBin + "/pagehost-host", {"--dialog=400,300,http://127.0.0.1:18572/", "--quit-after=30000"},
                       m_session.Environment().Root(), true);
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    if (CompositorReports()) {
        ASSERT_TRUE(WaitFor([&] { return !Window("Kaldrenmoor").focused; })) << "the dialog has the focus";
    }
    ChildProcess mint(kBin + "/activation-token", {}, m_session.Environment().Root(), true);
    const bool minted = mint.Wait(10000) == 0;
    const std::string token = mint.Stdout().substr(0, mint.Stdout().find('\n'));
    const std::size_t raisesBefore = Count("OnShowMainWnd enter");
    ChildProcess second("/usr/bin/env",
                        {"XDG_ACTIVATION_TOKEN=" + (minted ? token : std::string()), kBin + "/vornakel_main", "--source=TW"},
                        m_session.Environment().Root(), true);
    EXPECT_EQ(second.Wait(10000), 0);
    EXPECT_TRUE(WaitFor([&] { return Count("OnShowMainWnd enter") > raisesBefore; }));
    if (CompositorReports()) {
        ASSERT_TRUE(minted) << mint.Stderr();
        EXPECT_TRUE(WaitFor([&] { return Window("Kaldrenmoor").focused; })) << m_session.Log();
    }
    other.Terminate();
    CloseLauncher(launcher);
}

// The page drags and minimises its window; on a seat without a pointer there is nothing to
// follow, and the launcher goes on serving.
TEST_F(WaylandDesktop, TheDragAndTheMinimiseLeaveTheLauncherServing) {
    const platform::HWND launcher =
        OpenLauncher({"--call", "{\"funcation_name\":\"wnd_mousemove\"}", "--call", "{\"funcation_name\":\"min_wnd\"}"});
    ASSERT_TRUE(m_session.WaitForLog("min_wnd call"));
    platform::LRESULT answer = 0;
    EXPECT_TRUE(platform::SendMessageTimeoutW(launcher, WM_NULL, 0, 0, 10000, &answer));
    EXPECT_TRUE(m_session.Launcher().IsRunning()) << m_session.Launcher().Stderr();
    CloseLauncher(launcher);
}

// The compositor places the box, a transient of its owner: over the owner's middle.
TEST_F(WaylandDesktop, TheMessageBoxSitsOverItsOwner) {
    const platform::HWND launcher = OpenLauncher();
    ASSERT_TRUE(platform::PostMessageW(launcher, 1134, 1, 0));
    ASSERT_NE(WaitForWindow(L"CustomMsgBox"), 0);
    if (CompositorReports()) {
        ASSERT_TRUE(WaitFor([&] { return Window("CustomMsgBox").found; }));
        const CompositorWindow owner = Window("Kaldrenmoor");
        const CompositorWindow box = Window("CustomMsgBox");
        EXPECT_EQ(box.width, 440);
        EXPECT_EQ(box.height, 260);
        EXPECT_NEAR(box.x + box.width / 2, owner.x + owner.width / 2, 2);
        EXPECT_NEAR(box.y + box.height / 2, owner.y + owner.height / 2, 2);
        EXPECT_TRUE(box.focused);
    }
    CloseLauncher(launcher);
}

// Under the box, keys typed at the launcher's window after the compositor gave it the focus
// (as a click on it would) reach no page and start nothing, and the box gets the focus back.
TEST_F(WaylandDesktop, TheDisabledOwnerUnderTheMessageBoxTakesNoKeys) {
    if (!CompositorReports()) {
        GTEST_SKIP() << "needs a compositor that focuses and clicks on request (sway)";
    }
    const platform::HWND launcher =
        OpenLauncher({"--script", "document.addEventListener('keydown', e => fetch('/client/key?' + encodeURIComponent(e.key)))"});
    const auto focusAndType = [&](const std::vector<std::string>& keys) {
        ChildProcess focus("/usr/bin/swaymsg", {"[title=\"^Kaldrenmoor$\"] focus"}, m_session.Environment().Root(), true);
        focus.Wait(10000);
        ASSERT_TRUE(WaitFor([&] { return Window("Kaldrenmoor").focused; }));
        // A click on the page, through the seat's own cursor (the seat has no pointer device).
        const CompositorWindow main = Window("Kaldrenmoor");
        for (const std::string& command : {"seat - cursor set " + std::to_string(main.x + 120) + " " + std::to_string(main.y + 560),
                                          std::string("seat - cursor press button1"), std::string("seat - cursor release button1")}) {
            ChildProcess click("/usr/bin/swaymsg", {command}, m_session.Environment().Root(), true);
            EXPECT_EQ(click.Wait(10000), 0) << command;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ChildProcess type("/usr/bin/wtype", keys, m_session.Environment().Root(), true);
        EXPECT_EQ(type.Wait(10000), 0) << type.Stderr();
    };
    // The page hears keys while the window is enabled: the test can see them arrive.
    // A click the compositor delivers before the page's surface has the pointer gives the page
    // no focus: the click and the key are tried again, a few times.
    for (int attempt = 0; attempt < 5 && !m_session.WaitForSite("GET /client/key?k", 0); ++attempt) {
        focusAndType({"k"});
        m_session.WaitForSite("GET /client/key?k", 3000);
    }
    ASSERT_TRUE(m_session.WaitForSite("GET /client/key?k", 0)) << m_session.Site().Stdout();

    ASSERT_TRUE(platform::PostMessageW(launcher, 1135, 5, 0));
    ASSERT_NE(WaitForWindow(L"CustomMsgBox"), 0);
    ASSERT_TRUE(WaitFor([&] { return Window("CustomMsgBox").found; }));
    focusAndType({"-k", "Tab", "-k", "Tab", "-k", "Tab", "-k", "Return", "x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(m_session.Site().Stdout().find("GET /client/key?Tab"), std::string::npos) << m_session.Site().Stdout();
    EXPECT_EQ(m_session.Site().Stdout().find("GET /client/key?x"), std::string::npos) << m_session.Site().Stdout();
    EXPECT_EQ(m_session.Log().find("open_game call"), std::string::npos) << m_session.Log();
    EXPECT_TRUE(m_session.Launcher().IsRunning());
    EXPECT_TRUE(WaitFor([&] { return Window("CustomMsgBox").focused; }));
    CloseLauncher(launcher);
}

// At 96 DPI a dialog for a 400x300 page is 410 pixels wide, and its page loads.
TEST_F(WaylandDesktop, TheBrowserDialogShowsItsPageAtItsSize) {
    HttpTestServer server(18573, 200, "<html><head><title>shop</title></head><body>shop</body></html>");
    ChildProcess host(kBin + "/pagehost-host", {"--dialog=400,300,http://127.0.0.1:18573/", "--quit-after=30000"},
                      m_session.Environment().Root(), true);
    EXPECT_TRUE(host.WaitForOutput("CreateDlg=", 10000)) << host.Stderr();
    EXPECT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    if (CompositorReports()) {
        CompositorWindow dialog;
        EXPECT_TRUE(WaitFor([&] {
            for (const char* title : {"", "shop"}) {
                if ((dialog = Window(title)).found) return true;
            }
            return false;
        }));
        EXPECT_EQ(dialog.width, 410);
    }
    host.Terminate();
}

}  // namespace
