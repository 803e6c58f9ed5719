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
#include <memory>
#include <regex>
#include <vector>

namespace {

const std::string kBin = VK_BIN_DIR;

struct Frame {
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;  // mapped, as are all its ancestors: on the screen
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
    return Frame{std::stoi(match[4]), std::stoi(match[5]), std::stoi(match[2]), std::stoi(match[3]), viewable};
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

}  // namespace
