// The skin as each system paints it: the Linux renderer (cairo, pango, gdk-pixbuf) and the
// Windows one (GDI+) draw the same layout to the same picture, text aside.
#include "WineSession.h"

#include "BitmapCompare.h"
#include "ChildProcess.h"
#include "IsolatedEnvironment.h"

#include "paint/Painter.h"

#include <gtest/gtest.h>

namespace {

const std::string kBin = VK_BIN_DIR;

std::optional<uikit::Bitmap> ReadPng(const std::string& path) {
    return uikit::DecodeImage(ReadWholeFile(path));
}

struct PictureCase {
    const char* what;
    std::vector<std::string> arguments;  // the layout, then skin-render's options
    // The share of pixels allowed to differ by more than 8 in a channel, in thousandths.
    int differingPerMille;
};

class WindowsPainting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::Available()) GTEST_SKIP() << WineSession::WhyUnavailable();
    }
    IsolatedEnvironment m_environment;
    WineSession m_wine;
};

TEST_F(WindowsPainting, BothSystemsDrawTheSameSkin) {
    // Without text, every pixel is the images' and the fills': nine-grids, tiles, stretched
    // JPEG backgrounds, faded states, the shadow's alpha. With text, the glyphs of two font
    // rasterisers differ along their edges.
    const PictureCase cases[] = {
        {"message box without text", {"CustomMsgBox.xml", "--no-text"}, 1},
        {"download page without text", {"GameLoader.xml", "--select", "wizardTab=1", "--set", "progress=40", "--no-text"}, 1},
        {"download page, game background, a button under the mouse",
         {"GameLoader.xml", "--select", "wizardTab=1", "--set", "progress=100", "--game-code", "osse", "--hot", "btnClose",
          "--no-text"},
         1},
        {"message box with its text", {"CustomMsgBox.xml"}, 5},
        {"download page with its text", {"GameLoader.xml", "--select", "wizardTab=1", "--set", "progress=40"}, 5},
    };
    int n = 0;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "picture" + std::to_string(n++) + ".png";
        std::vector<std::string> linuxArguments = {c.arguments[0], m_environment.Root() + "/" + name};
        std::vector<std::string> windowsArguments = {c.arguments[0], WineSession::WindowsPath(m_wine.SharedDir() + "/" + name)};
        for (std::size_t i = 1; i < c.arguments.size(); ++i) {
            linuxArguments.push_back(c.arguments[i]);
            windowsArguments.push_back(c.arguments[i]);
        }
        ASSERT_EQ(RunToEnd(kBin + "/skin-render", linuxArguments, m_environment.Root()), 0);
        m_wine.Run("skin-render.exe", windowsArguments);
        const std::optional<uikit::Bitmap> onLinux = ReadPng(m_environment.Root() + "/" + name);
        const std::optional<uikit::Bitmap> onWindows = ReadPng(m_wine.SharedDir() + "/" + name);
        ASSERT_TRUE(onLinux.has_value()) << "the Linux picture";
        ASSERT_TRUE(onWindows.has_value()) << "the Windows picture";
        ASSERT_EQ(onWindows->width, onLinux->width);
        ASSERT_EQ(onWindows->height, onLinux->height);
        const int differing = DifferingPixels(*onLinux, *onWindows);
        const int allowed = onLinux->width * onLinux->height * c.differingPerMille / 1000;
        EXPECT_LE(differing, allowed) << differing << " of " << onLinux->width * onLinux->height << " pixels differ";
        std::printf("[ picture  ] %s: %d of %d pixels differ, within %s\n", c.what, differing,
                    onLinux->width * onLinux->height, DifferenceBounds(*onLinux, *onWindows).c_str());
    }
}

}  // namespace
