// The rules every display back end holds, run over the off-screen one and the system's
// desktop (GTK on Linux, user32 under Wine) alike: what a window shows after the core shows, minimises, restores, hides, disables,
// retitles and raises it, what the desktop's close does, and that the pixels the desktop
// shows are the ones the skin paints.
#include "WindowImplBase.h"

#include "IsolatedEnvironment.h"
#include "LayoutWindow.h"
#include "display/HeadlessDisplay.h"

#include "Resources.h"

#include "BitmapCompare.h"
#include "DesktopDisplay.h"
#include "LoopWait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using uikit::DisplayedWindow;

// A window that records the system commands the desktop sends it and closes on SC_CLOSE.
class ContractWindow : public LayoutWindow {
public:
    ContractWindow() : LayoutWindow(L"GameLoader.xml", L"DisplayContractWindow", 1) {}
    int closeCommands = 0;

protected:
    platform::LRESULT OnSysCommand(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                   bool& bHandled) override {
        if (wParam == SC_CLOSE) ++closeCommands;
        return LayoutWindow::OnSysCommand(message, wParam, lParam, bHandled);
    }
};

class DisplayContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::unique_ptr<uikit::IDisplayBackend> backend;
        if (std::string(GetParam()) == uikit::kDesktopDisplayName) {
            backend = uikit::CreateDesktopDisplay();
            ASSERT_NE(backend, nullptr) << "no X server: run under xvfb-run";
        } else {
            backend = std::make_unique<uikit::CHeadlessDisplay>();
        }
        uikit::SetDisplay(std::move(backend));
        m_hWnd = m_window.Create(0, L"Kaldrenmoor", 0, 0);
        ASSERT_TRUE(platform::IsWindow(m_hWnd));
        m_window.CenterWindow();
    }
    void TearDown() override {
        if (platform::IsWindow(m_hWnd)) platform::DestroyWindow(m_hWnd);
        Eventually([] { return true; });
        uikit::SetDisplay(nullptr);
    }
    DisplayedWindow Shown() {
        const std::optional<DisplayedWindow> shown = uikit::Display().Displayed(m_hWnd);
        return shown.value_or(DisplayedWindow{});
    }
    bool ShowAndWait() {
        platform::ShowWindow(m_hWnd, SW_SHOWNORMAL);
        return Eventually([&] { return Shown().shown; });
    }

    IsolatedEnvironment m_environment;
    ContractWindow m_window;
    platform::HWND m_hWnd{};
};

TEST_P(DisplayContract, ShowMinimiseRestoreAndHideReachTheDesktop) {
    EXPECT_FALSE(Shown().shown) << "created without WS_VISIBLE";
    ASSERT_TRUE(ShowAndWait());
    platform::ShowWindow(m_hWnd, SW_MINIMIZE);
    EXPECT_TRUE(Eventually([&] { return Shown().minimized && !Shown().shown; }));
    platform::ShowWindow(m_hWnd, SW_RESTORE);
    EXPECT_TRUE(Eventually([&] { return !Shown().minimized && Shown().shown; }));
    platform::ShowWindow(m_hWnd, SW_HIDE);
    EXPECT_TRUE(Eventually([&] { return !Shown().shown; }));
    platform::DestroyWindow(m_hWnd);
    EXPECT_FALSE(uikit::Display().Displayed(m_hWnd).has_value());
}

TEST_P(DisplayContract, TheTitleAndTheIconAreTheWindowsOwn) {
    EXPECT_EQ(Shown().title, L"Kaldrenmoor");
    EXPECT_FALSE(Shown().hasIcon);
    platform::SetWindowTextW(m_hWnd, L"卡尔德伦沼泽 – 2");
    const platform::HICON icon = platform::LoadIconW(107);
    platform::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, platform::ParamFromHandle(icon));
    EXPECT_EQ(Shown().title, L"卡尔德伦沼泽 – 2");
    EXPECT_TRUE(Shown().hasIcon);
}

// The desktop's close reaches an enabled window as the system close command, and a disabled
// one (a box is up over it) not at all.
TEST_P(DisplayContract, TheDesktopsCloseDoesNothingWhileTheWindowIsDisabled) {
    ASSERT_TRUE(ShowAndWait());
    platform::EnableWindow(m_hWnd, false);
    EXPECT_TRUE(Eventually([&] { return !Shown().enabled; }));
    uikit::Display().RequestClose(m_hWnd);
    Settle();
    EXPECT_EQ(m_window.closeCommands, 0);
    EXPECT_TRUE(platform::IsWindow(m_hWnd));

    platform::EnableWindow(m_hWnd, true);
    EXPECT_TRUE(Shown().enabled);
    uikit::Display().RequestClose(m_hWnd);
    EXPECT_TRUE(Eventually([&] { return !platform::IsWindow(m_hWnd); }));
    EXPECT_EQ(m_window.closeCommands, 1);
}

// Raising gives a shown window the keyboard; a hidden one stays hidden and gets nothing.
TEST_P(DisplayContract, RaisingActivatesAShownWindowAndLeavesAHiddenOneHidden) {
    platform::SetForegroundWindow(m_hWnd);
    Settle();
    EXPECT_FALSE(Shown().shown);
    EXPECT_FALSE(Shown().active);
    ASSERT_TRUE(ShowAndWait());
    platform::SetForegroundWindow(m_hWnd);
    EXPECT_TRUE(Eventually([&] { return Shown().active; }));
}

// What the desktop shows is what the skin paints: the captured client area comes to match
// the off-screen drawing of the same window, pixel for pixel but for a little text smoothing.
TEST_P(DisplayContract, TheShownPixelsAreTheOnesTheSkinPaints) {
    ASSERT_TRUE(ShowAndWait());
    uikit::Bitmap painted(960, 620);
    m_window.PaintClient(*uikit::CreateBitmapPainter(painted));
    int differing = -1;
    const bool matched = Eventually([&] {
        const std::optional<uikit::Bitmap> shown = uikit::Display().CaptureClient(m_hWnd);
        if (!shown) return false;
        differing = DifferingPixels(*shown, painted);
        return differing < 960 * 620 / 100;
    });
    EXPECT_TRUE(matched) << differing << " pixels differ from the skin's painting";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DisplayContract, ::testing::ValuesIn(ContractDisplays()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
