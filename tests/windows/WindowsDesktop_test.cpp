// The skinned windows of the Windows build on an X desktop under Wine, with a window manager
// and a compositing manager, as a player of the Windows program on Linux sees them: their real
// frames read from the X server and whole-screen pictures.
#include "WineSession.h"

#include "BitmapCompare.h"
#include "ChildProcess.h"
#include "IsolatedEnvironment.h"

#include "paint/Painter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

namespace {

const std::string kBin = VK_BIN_DIR;

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;  // mapped, as are all its ancestors: on the screen
    std::string id;         // the X window's, as xdotool and x-close take it
};

// The frame of the X window of the program with the title (the empty title: the untitled one
// of the class, the shadow), as the X server has it, shown or not; none when there is no such
// window.
std::optional<Frame> XFrame(const std::string& program, const std::string& title) {
    const std::string tree = ShellOutput("xwininfo -root -tree");
    const std::string name = title.empty() ? "\\(has no name\\)" : "\"" + title + "\"";
    const std::regex line("(0x[0-9a-f]+) " + name + R"(: \(")" + program +
                          R"(" [^)]*\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))");
    std::smatch match;
    if (!std::regex_search(tree, match, line)) return std::nullopt;
    const bool viewable = ShellOutput("xwininfo -id " + match[1].str()).find("Map State: IsViewable") != std::string::npos;
    return Frame{std::stoi(match[4]), std::stoi(match[5]), std::stoi(match[2]), std::stoi(match[3]), viewable,
                 std::to_string(std::stoul(match[1].str(), nullptr, 16))};
}

// Waits for the program's X window of the title (on the screen, when `shown`); its frame, and
// how long after `since` it was there, or none after 60 s.
std::optional<Frame> WaitForFrame(const std::string& program, const std::string& title,
                                  std::chrono::steady_clock::time_point since, bool shown, double* seconds = nullptr) {
    const auto deadline = since + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<Frame> frame = XFrame(program, title); frame && (frame->viewable || !shown)) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - since;
            if (seconds != nullptr) *seconds = elapsed.count();
            return frame;
        }
        usleep(20000);
    }
    return std::nullopt;
}

// The main layout's window on the screen: 960x620, its shadow 9 pixels larger on every side.
void ExpectMainWindowWithShadow(const Frame& window, const Frame& shadow) {
    EXPECT_EQ(window.width, 960);
    EXPECT_EQ(window.height, 620);
    EXPECT_EQ(shadow.x, window.x - 9);
    EXPECT_EQ(shadow.y, window.y - 9);
    EXPECT_EQ(shadow.width, 978);
    EXPECT_EQ(shadow.height, 638);
}

class WindowsDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::Available()) GTEST_SKIP() << WineSession::WhyUnavailable();
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under xvfb-run";
    }
    IsolatedEnvironment m_environment;
    WineSession m_wine;
};

// The main layout's window: exactly 960x620 on the screen, centred, no frame of the window
// manager's, its pixels the skin's, and its shadow a window 9 pixels larger on every side
// whose pixels the compositor blends over what lies below.
TEST_F(WindowsDesktop, TheMainWindowIsFramelessWithItsShadowBlended) {
    const std::unique_ptr<ChildProcess> host = m_wine.Start(
        "skinned-window-host.exe", {"--desktop", "--show", "GameLoader.xml", "4"}, m_environment.Root(), true);
    ASSERT_TRUE(host->WaitForOutput("shown", 60000)) << host->Stderr();
    std::optional<Frame> window;
    std::optional<Frame> shadow;
    for (int i = 0; i < 100 && !(window && window->viewable && shadow && shadow->viewable); ++i) {
        window = XFrame("skinned-window-host.exe", "host");
        shadow = XFrame("skinned-window-host.exe", "");
        usleep(100000);
    }
    ASSERT_TRUE(window.has_value()) << ShellOutput("xwininfo -root -tree");
    ASSERT_TRUE(shadow.has_value()) << ShellOutput("xwininfo -root -tree");
    EXPECT_TRUE(window->viewable);
    EXPECT_TRUE(shadow->viewable);
    ExpectMainWindowWithShadow(*window, *shadow);

    // The picture the skin paints of the layout, shadow included, from the Linux renderer.
    const std::string painted = m_environment.Root() + "/painted.png";
    ASSERT_EQ(RunToEnd(kBin + "/skin-render", {"GameLoader.xml", painted}, m_environment.Root()), 0);
    const std::optional<uikit::Bitmap> skin = uikit::DecodeImage(ReadWholeFile(painted));
    ASSERT_TRUE(skin.has_value());

    const std::string picture = m_environment.Root() + "/screen.png";
    usleep(500000);  // the compositor's next frame
    ChildProcess shot(kBin + "/screen-shot", {picture}, m_environment.Root(), true);
    ASSERT_EQ(shot.Wait(30000), 0) << shot.Stderr();
    const std::optional<uikit::Bitmap> screen = uikit::DecodeImage(ReadWholeFile(picture));
    ASSERT_TRUE(screen.has_value());
    // The client area, pixel for pixel.
    uikit::Bitmap shown(960, 620);
    uikit::Bitmap expected(960, 620);
    for (int y = 0; y < 620; ++y) {
        for (int x = 0; x < 960; ++x) {
            shown.pixels[y * 960 + x] = screen->At(window->x + x, window->y + y);
            expected.pixels[y * 960 + x] = skin->At(9 + x, 9 + y);
        }
    }
    EXPECT_LE(DifferingPixels(shown, expected), 960 * 620 / 1000) << DifferenceBounds(shown, expected);
    // Around it the shadow darkens the background, and fades out before its edge.
    const std::uint32_t background = screen->At(5, 5);
    const auto brightness = [](std::uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); };
    EXPECT_LT(brightness(screen->At(window->x - 1, window->y + 300)), brightness(background));
    EXPECT_LT(brightness(screen->At(window->x + 480, window->y + 620)), brightness(background));
    // Blended, not drawn over black: the shadow's faint outer edge is nearly the background.
    EXPECT_GT(brightness(screen->At(window->x - 8, window->y + 300)) * 10, brightness(background) * 8);
    EXPECT_EQ(screen->At(window->x - 10, window->y + 300), background);
    std::printf("[ frame    ] window %dx%d+%d+%d, shadow %dx%d+%d+%d\n", window->width, window->height, window->x, window->y,
                shadow->width, shadow->height, shadow->x, shadow->y);
    host->Terminate();
}

// The launcher itself: its main window is made at the layout's 960x620 with its shadow
// window beside it, and stays off the screen until its page has completed, which under Wine
// (no HTML engine) it never does. How long its start takes to that window is measured beside
// the least window program's start to its shown window.
TEST_F(WindowsDesktop, TheLauncherMakesItsMainWindowAndShowsItOnlyWithItsPage) {
    // The first program of a Wine session also starts the session: it is not measured. The
    // programs stay until the session ends with the test.
    double minimalSeconds = 0;
    std::vector<std::unique_ptr<ChildProcess>> programs;
    for (const char* title : {"warm-up", "minimal"}) {
        const auto started = std::chrono::steady_clock::now();
        programs.push_back(m_wine.Start("minimal-window.exe", {title}, m_environment.Root(), true));
        ASSERT_TRUE(WaitForFrame("minimal-window.exe", title, started, true, &minimalSeconds).has_value())
            << ShellOutput("xwininfo -root -tree");
    }
    double launcherSeconds = 0;
    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<ChildProcess> launcher =
        m_wine.Start("vornakel_main.exe", {"--source=QQ", "--token=desktop-token"}, m_environment.Root(), true);
    std::optional<Frame> window = WaitForFrame("vornakel_main.exe", "Kaldrenmoor", started, false, &launcherSeconds);
    ASSERT_TRUE(window.has_value()) << ShellOutput("xwininfo -root -tree") << launcher->Stdout();
    // Given the layout's size as the desktop gets round to it.
    for (int i = 0; i < 200 && window && (window->width != 960 || window->height != 620); ++i) {
        usleep(50000);
        window = XFrame("vornakel_main.exe", "Kaldrenmoor");
    }
    ASSERT_TRUE(window.has_value());
    const std::optional<Frame> shadow = WaitForFrame("vornakel_main.exe", "", started, false);
    ASSERT_TRUE(shadow.has_value()) << ShellOutput("xwininfo -root -tree");
    ExpectMainWindowWithShadow(*window, *shadow);
    usleep(3000000);  // long enough for a page that would load from nowhere
    EXPECT_FALSE(XFrame("vornakel_main.exe", "Kaldrenmoor")->viewable) << "shown without its page";
    EXPECT_FALSE(XFrame("vornakel_main.exe", "")->viewable) << "its shadow shown without its window";
    std::printf("[ measure  ] under Wine: the launcher's start to its main window made %.2f s; the least window "
                "program's start to its window shown %.2f s\n",
                launcherSeconds, minimalSeconds);
}

// The notification area's right click (1126 with WM_RBUTTONDOWN, posted by another Windows
// program) opens the launcher's menu at the pointer, the system's own popup menu; its one
// item, "退出", runs the close procedure and the launcher ends.
TEST_F(WindowsDesktop, TheTrayMenuAtThePointerEndsTheLauncher) {
    const std::unique_ptr<ChildProcess> launcher =
        m_wine.Start("vornakel_main.exe", {"--source=QQ", "--token=tray-token"}, m_environment.Root(), true);
    // The Windows program that posts is on the same desktop: a session's programs all are.
    const auto onDesktop = [&](const std::vector<std::string>& arguments, std::string* output) {
        const std::unique_ptr<ChildProcess> program = m_wine.Start("tidewell-sim.exe", arguments, m_environment.Root(), true);
        const int code = program->Wait(60000);
        *output = program->Stdout();
        return code;
    };
    std::string found;
    for (int i = 0; i < 120 && onDesktop({"find", "Kaldrenmoor"}, &found) != 0; ++i) usleep(250000);
    const std::string hwnd = found.substr(0, found.find_first_of("\r\n"));
    ASSERT_FALSE(hwnd.empty()) << launcher->Stdout();
    ChildProcess("/usr/bin/xdotool", {"mousemove", "40", "40"}, m_environment.Root(), true).Wait(10000);
    std::string posted;
    EXPECT_EQ(onDesktop({"post", hwnd, "1126", "0", "516"}, &posted), 0);
    // The menu's window at the pointer, while the launcher waits for a choice.
    std::optional<Frame> menu;
    for (int i = 0; i < 100 && !(menu && menu->viewable && menu->x == 40 && menu->y == 40); ++i) {
        usleep(100000);
        // The topmost window without a title: the menu once it is up, the shadow before.
        menu = XFrame("vornakel_main.exe", "");
    }
    ASSERT_TRUE(menu.has_value()) << ShellOutput("xwininfo -root -tree");
    EXPECT_EQ(std::make_pair(menu->x, menu->y), std::make_pair(40, 40)) << ShellOutput("xwininfo -root -tree");
    EXPECT_TRUE(launcher->IsRunning());
    ChildProcess("/usr/bin/xdotool", {"mousemove", "60", "52", "sleep", "0.3", "click", "1"}, m_environment.Root(), true).Wait(10000);
    EXPECT_EQ(launcher->Wait(20000), 0);
}

// The launcher's message box over a launcher window (msgbox-host.exe), driven with the pointer,
// the keyboard and the desktop's close as a player of the Windows program would.
class WindowsMessageBox : public WindowsDesktop {
protected:
    // The host's line for the box's place, as the Windows program ends it.
    static std::string BoxAt(int x, int y) { return "box-at=" + std::to_string(x) + "," + std::to_string(y) + "\r\n"; }
    // The box up over its owner, both on the screen; the box's frame.
    Frame Open() {
        m_host = m_wine.Start("msgbox-host.exe", {"释放文件出错"}, m_environment.Root(), true);
        const auto started = std::chrono::steady_clock::now();
        std::optional<Frame> box = WaitForFrame("msgbox-host.exe", "CustomMsgBox", started, true);
        std::optional<Frame> owner = WaitForFrame("msgbox-host.exe", "Kaldrenmoor", started, true);
        EXPECT_TRUE(box && owner) << ShellOutput("xwininfo -root -tree") << m_host->Stderr();
        if (!box || !owner) return Frame{};
        // Mapped first, then placed: centred over its owner once the desktop has both.
        const auto centred = [&] {
            return box->x == owner->x + (owner->width - box->width) / 2 && box->y == owner->y + (owner->height - box->height) / 2;
        };
        for (int i = 0; i < 100 && !centred(); ++i) {
            usleep(100000);
            box = XFrame("msgbox-host.exe", "CustomMsgBox");
            owner = XFrame("msgbox-host.exe", "Kaldrenmoor");
            if (!box || !owner) return Frame{};
        }
        EXPECT_TRUE(centred()) << "box " << box->x << "," << box->y << " over " << owner->x << "," << owner->y;
        EXPECT_EQ(box->width, 440);
        EXPECT_EQ(box->height, 260);
        m_owner = *owner;
        EXPECT_TRUE(m_host->WaitForOutput(BoxAt(box->x, box->y), 10000))
            << m_host->Stdout();
        return *box;
    }
    std::string Xdotool(const std::vector<std::string>& arguments) {
        ChildProcess tool("/usr/bin/xdotool", arguments, m_environment.Root(), true);
        tool.Wait(20000);
        return tool.Stdout();
    }
    void Click(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.3", "click", "1"}); }
    // The desktop's close, as a window manager sends it for Alt+F4.
    int DesktopClose(const Frame& window) {
        ChildProcess close(kBin + "/x-close", {window.id}, m_environment.Root(), true);
        return close.Wait(10000);
    }
    std::string Closed() {
        EXPECT_TRUE(m_host->WaitForOutput("result=", 20000)) << m_host->Stdout() << m_host->Stderr();
        EXPECT_EQ(m_host->Wait(20000), 0);
        const std::string out = WineSession::LinuxLines(m_host->Stdout());
        return out.substr(out.find("result="));
    }

    std::unique_ptr<ChildProcess> m_host;
    Frame m_owner;
};

// OK gives 1 and closes the owner, the cross 8 and closes it too, the desktop's close 0 and
// leaves it.
TEST_F(WindowsMessageBox, ItsButtonsAndTheDesktopsCloseGiveTheirCodes) {
    const struct {
        int x, y;  // where on the box the player clicks; none: the desktop's close
        const char* result;
    } rows[] = {
        {220, 224, "result=1 owner=closed\n"},
        {420, 20, "result=8 owner=closed\n"},
        {-1, -1, "result=0 owner=open\n"},
    };
    for (const auto& row : rows) {
        const Frame box = Open();
        ASSERT_FALSE(box.id.empty());
        if (row.x >= 0) {
            Click(box.x + row.x, box.y + row.y);
        } else {
            EXPECT_EQ(DesktopClose(box), 0);
        }
        EXPECT_EQ(Closed(), row.result) << row.x << "," << row.y;
    }
}

// A click on the disabled owner shakes the box a pixel up and left and back, and it rests
// where it was; keys typed after it reach neither the owner nor the box's buttons, and the
// box stays the active window.
TEST_F(WindowsMessageBox, TheDisabledOwnerShakesTheBoxAndTakesNoKeys) {
    const Frame box = Open();
    ASSERT_FALSE(box.id.empty());
    Click(box.x - 100, box.y);
    EXPECT_TRUE(m_host->WaitForOutput(BoxAt(box.x - 1, box.y - 1), 5000))
        << m_host->Stdout();
    Xdotool({"sleep", "0.5", "key", "Tab", "Tab", "Tab", "Return", "x", "space"});
    usleep(1500000);
    const std::string out = WineSession::LinuxLines(m_host->Stdout());
    EXPECT_EQ(out.substr(out.rfind("box-at=")), "box-at=" + std::to_string(box.x) + "," + std::to_string(box.y) + "\n");
    EXPECT_TRUE(m_host->IsRunning());
    EXPECT_EQ(out.find("result="), std::string::npos) << out;
    const std::optional<Frame> still = XFrame("msgbox-host.exe", "CustomMsgBox");
    ASSERT_TRUE(still.has_value());
    EXPECT_TRUE(still->viewable);
    EXPECT_EQ(std::make_pair(still->x, still->y), std::make_pair(box.x, box.y));
    const std::string active = Xdotool({"getactivewindow"});
    EXPECT_EQ(active.substr(0, active.find('\n')), box.id);
    EXPECT_EQ(DesktopClose(box), 0);
    EXPECT_EQ(Closed(), "result=0 owner=open\n");
}

// The Windows section of the demo runs to its end and shows what it says it shows.
TEST_F(WindowsDesktop, TheDemosWindowsJourneyRunsUnderWine) {
    const std::string pictures = m_environment.Root() + "/pictures";
    ChildProcess demo("/usr/bin/env",
                      {"VK_DEMO_BIN=" + kBin, "VK_WINDOWS_BIN=" + WineSession::WindowsBin(),
                       std::string(VK_SOURCE_DIR) + "/scripts/demo-windows", pictures},
                      m_environment.Root(), true);
    ASSERT_EQ(demo.Wait(240000), 0) << demo.Stdout() << demo.Stderr();
    const std::string out = demo.Stdout();
    const std::string notice = "msg=74 (WM_COPYDATA) tag=1 len=528 hex=01000000 3100 …01000000\n";
    for (const std::string& expected : {
             std::string("the launcher's main window is made at 960x620 and waits for its page\n"),
             std::string("<loginsource>TW</loginsource>"),
             std::string("the window at 960x620+160+202, the box centred over it at 440x260+420+382, each with its shadow\n"),
             std::string("\"确定\": result=1 owner=closed\n"),
             "the launcher has ended; the platform's window received:\n" + notice,
             "vornakel_main.exe {\"type\":1}\nthe platform's window received:\n" + notice,
             std::string("dialog=810x"),
             std::string("GetTokenBuff=1 token=会话令牌-0042\n"),
             std::string("decoded=https://pay.example/order?id=42\n"),
         }) {
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    }
    EXPECT_TRUE(std::filesystem::exists(pictures + "/windows-message-box.png"));
}

}  // namespace
