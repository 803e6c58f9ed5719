// The page's real scale, measured in pictures of the whole screen: a red box 50 CSS pixels
// wide in the browser dialog and in the launcher, at 96 DPI, under the toolkit's integer
// scale and under text scaling (which WebKit by itself would add to every page's zoom).
#include "DesktopSession.h"
#include "HttpTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const std::string kBin = VK_BIN_DIR;
constexpr int kPort = 18571;
// In the middle of the page, which stays on the screen however large the window.
const std::string kBox =
    "<div style=\"position:fixed;left:calc(50% - 25px);top:calc(50% - 25px);width:50px;height:50px;"
    "background:#ff0000\"></div>";

struct ScaleRow {
    const char* name;
    std::string environment;  // NAME=VALUE for the program under test, or empty
    int dialogBox;            // the box's side in the dialog, in screen pixels
    int launcherBox;          // and in the launcher
};

void PrintTo(const ScaleRow& row, std::ostream* out) { *out << row.name; }

class PageScale : public ::testing::TestWithParam<ScaleRow> {
protected:
    // "#ff0000 at X,Y size WxH" of a whole-screen picture: the first that shows the box at the
    // size expected, or the last one taken in 10 s (a page is drawn, then zoomed once loaded).
    std::string MeasureRed(const std::string& name, int expected) {
        const std::string folder = kBin + "/../test-pictures";
        std::filesystem::create_directories(folder);
        std::string measured;
        for (int attempt = 0; attempt < 50; ++attempt) {
            ChildProcess shot(kBin + "/screen-shot", {"--measure", "#ff0000", folder + "/" + name + ".png"},
                              m_session.Environment().Root(), true);
            shot.Wait(20000);
            measured = shot.Stdout();
            if (measured.find(Size(expected)) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return measured;
    }
    std::vector<std::string> Command(const std::string& program, const std::vector<std::string>& arguments) const {
        std::vector<std::string> command;
        if (!GetParam().environment.empty()) command.push_back(GetParam().environment);
        command.push_back(program);
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }
    static std::string Size(int side) { return "size " + std::to_string(side) + "x" + std::to_string(side) + "\n"; }

    DesktopSession m_session;
};

// At 192 DPI the dialog is asked for zoom 400: the box is 200 pixels, not 400.
TEST_P(PageScale, TheDialogsPageHasExactlyTheZoomItIsAskedFor) {
    HttpTestServer server(kPort, 200, "<html><body style=\"margin:0;background:#fff\">" + kBox + "</body></html>");
    ASSERT_TRUE(server.IsListening());
    ChildProcess host("/usr/bin/env",
                      Command(kBin + "/pagehost-host",
                              {"--dialog=400,300,http://127.0.0.1:" + std::to_string(kPort) + "/", "--quit-after=15000"}),
                      m_session.Environment().Root(), true);
    const std::string measured = MeasureRed(std::string("dialog-") + GetParam().name, GetParam().dialogBox);
    EXPECT_NE(measured.find(Size(GetParam().dialogBox)), std::string::npos) << measured;
    host.Terminate();
}

// The launcher's page gets no zoom at all: 50 CSS pixels are 50 pixels on a text-scaled
// desktop too (times the toolkit's integer scale).
TEST_P(PageScale, TheLaunchersPageHasNoZoomOfItsOwn) {
    const std::string script = "document.body.insertAdjacentHTML('beforeend', '" + kBox + "')";
    m_session.StartSite({"--script", script});
    std::vector<std::string> environment;
    if (!GetParam().environment.empty()) environment.push_back(GetParam().environment);
    m_session.StartLauncher({"--source=TW", "--token=t1"}, environment);
    ASSERT_TRUE(m_session.WaitForShownWindow("Kaldrenmoor")) << m_session.Log();
    const std::string measured = MeasureRed(std::string("launcher-") + GetParam().name, GetParam().launcherBox);
    EXPECT_NE(measured.find(Size(GetParam().launcherBox)), std::string::npos) << measured;
}

INSTANTIATE_TEST_SUITE_P(Desktops, PageScale,
                         ::testing::ValuesIn(std::vector<ScaleRow>{
                             {"at_96_dpi", "", 50, 50},
                             {"integer_scale_2", "GDK_SCALE=2", 100, 100},
                             {"text_scaling_2", "GDK_DPI_SCALE=2", 200, 50},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
