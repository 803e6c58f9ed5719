#include "WindowImplBase.h"

#include "IsolatedEnvironment.h"
#include "LayoutWindow.h"
#include "UIContainer.h"
#include "display/HeadlessDisplay.h"

#include <gtest/gtest.h>

namespace {

using platform::LRESULT;

// The system's hit test of a point given in the window's own (client) coordinates: the
// message carries it on the screen.
LRESULT HitAt(platform::HWND hwnd, int x, int y) {
    const platform::RECT outer = platform::GetWindowRect(hwnd);
    return platform::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(outer.left + x, outer.top + y));
}

class SkinnedWindow : public ::testing::Test {
protected:
    uikit::CHeadlessDisplay& Headless() { return dynamic_cast<uikit::CHeadlessDisplay&>(uikit::Display()); }
    IsolatedEnvironment m_environment;
};

TEST_F(SkinnedWindow, MainLayoutWindowTakesItsSizeAndHitTests) {
    LayoutWindow window(L"GameLoader.xml", L"TestSkinnedWindow", 1);
    const platform::HWND hwnd = window.Create(0, L"Kaldrenmoor", uikit::kSkinnedWindowStyle, 0);
    ASSERT_NE(hwnd, 0);
    EXPECT_TRUE(window.initialised);
    window.CenterWindow();
    const platform::RECT rect = platform::GetWindowRect(hwnd);
    EXPECT_EQ(rect.right - rect.left, 960);
    EXPECT_EQ(rect.bottom - rect.top, 620);
    const uikit::UIRect work = uikit::CHeadlessDisplay::kWorkArea;
    EXPECT_EQ(rect.left, (work.Width() - 960) / 2);
    EXPECT_EQ(rect.top, (work.Height() - 620) / 2);

    const std::tuple<int, int, LRESULT> rows[] = {
        {100, 100, HTCAPTION},    {914, 18, HTCLIENT},      {942, 19, HTCLIENT},
        {400, 326, HTCAPTION},    {100, 400, HTCLIENT},     {2, 2, HTTOPLEFT},
        {958, 2, HTTOPRIGHT},     {2, 618, HTBOTTOMLEFT},   {958, 618, HTBOTTOMRIGHT},
        {480, 2, HTTOP},          {2, 300, HTLEFT},         {958, 300, HTRIGHT},
        {480, 618, HTBOTTOM},     {954, 300, HTRIGHT},      {953, 300, HTCAPTION},
        {480, 614, HTBOTTOM},     {480, 613, HTCLIENT},     {954, 614, HTBOTTOMRIGHT},
    };
    for (const auto& [x, y, expected] : rows) {
        EXPECT_EQ(HitAt(hwnd, x, y), expected) << x << "," << y;
    }
    platform::DestroyWindow(hwnd);
}

TEST_F(SkinnedWindow, ClicksReachTheWindowWithTheSender) {
    LayoutWindow window(L"GameLoader.xml", L"TestSkinnedWindow", 1);
    const platform::HWND hwnd = window.Create(0, L"Clicks", uikit::kSkinnedWindowStyle, 0);
    Headless().InjectClick(hwnd, 942, 19);
    Headless().InjectClick(hwnd, 914, 18);
    Headless().InjectClick(hwnd, 500, 500);  // no button there
    EXPECT_EQ(window.clicks, (std::vector<std::string>{"btnClose", "btnMin"}));

    // Pressed on one button, released elsewhere: no click.
    platform::SendMessageW(hwnd, WM_LBUTTONDOWN, 1, MAKELPARAM(942, 19));
    platform::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(600, 600));
    EXPECT_EQ(window.clicks.size(), 2u);
    platform::DestroyWindow(hwnd);
}

TEST_F(SkinnedWindow, MessageBoxLayoutAndItsShadowWindow) {
    LayoutWindow window(L"CUSTOMMSGBOX.XML", L"TestSkinnedWindow", 0);  // entry names ignore case
    const platform::HWND hwnd = window.Create(0, L"Box", 0, 0);  // created hidden
    ASSERT_TRUE(window.initialised);
    EXPECT_EQ(HitAt(hwnd, 2, 2), HTCAPTION);
    EXPECT_EQ(HitAt(hwnd, 200, 220), HTCLIENT);

    EXPECT_FALSE(Headless().IsVisible(hwnd));
    platform::ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_TRUE(Headless().IsVisible(hwnd));
    EXPECT_TRUE(Headless().IsShadowVisible(hwnd));
    platform::ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(Headless().IsVisible(hwnd));
    EXPECT_FALSE(Headless().IsShadowVisible(hwnd));
    platform::ShowWindow(hwnd, SW_RESTORE);
    EXPECT_TRUE(Headless().IsShadowVisible(hwnd));
    const std::optional<uikit::Bitmap> snapshot = Headless().Snapshot(hwnd);
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->width, 440 + 18);
    platform::ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_FALSE(Headless().IsVisible(hwnd));
    EXPECT_FALSE(Headless().IsShadowVisible(hwnd));
    platform::DestroyWindow(hwnd);
    EXPECT_FALSE(Headless().Snapshot(hwnd).has_value());
}

// Hiding the message line lets the part below it move up, with nothing but the change.
TEST_F(SkinnedWindow, AVisibleChangeIsPlacedAndRepaintedByItself) {
    LayoutWindow window(L"CustomMsgBox.xml", L"TestSkinnedWindow", 0);
    const platform::HWND hwnd = window.Create(0, L"Box", 0, 0);
    std::vector<uikit::UIRect> repainted;
    window.PaintManager().SetInvalidateHandler([&](const uikit::UIRect& rect) { repainted.push_back(rect); });
    const auto hitAt = [&](int x, int y) { return HitAt(hwnd, x, y); };
    EXPECT_EQ(hitAt(200, 185), HTCAPTION);
    EXPECT_EQ(hitAt(200, 215), HTCLIENT);  // the OK button

    window.PaintManager().FindControl("verOnlyTip")->SetVisible(false);
    EXPECT_EQ(repainted, (std::vector<uikit::UIRect>{{0, 0, 440, 260}}));
    EXPECT_EQ(hitAt(200, 185), HTCLIENT);  // the button moved up by the line's 28 pixels
    EXPECT_EQ(hitAt(200, 215), HTCAPTION);
    EXPECT_EQ(window.PaintManager().FindControl("btnOk")->GetPos(), (uikit::UIRect{172, 180, 268, 212}));
    platform::DestroyWindow(hwnd);
}

TEST_F(SkinnedWindow, WithoutItsPackageTheWindowStaysEmptyAndUninitialised) {
    LayoutWindow window(L"GameLoader.xml", L"TestSkinnedWindow", 0, 131);
    const platform::HWND hwnd = window.Create(0, L"Empty", 0, 0);
    ASSERT_NE(hwnd, 0);
    EXPECT_FALSE(window.initialised);
    EXPECT_EQ(window.PaintManager().GetRoot(), nullptr);
    platform::DestroyWindow(hwnd);
}

}  // namespace

namespace {

std::vector<std::string> g_lifeEvents;

// Deletes itself when its window is gone, as the launcher's window does; its handler of
// WM_USER waits in a nested loop and goes on with the object afterwards.
class SelfDeletingWindow : public LayoutWindow {
public:
    SelfDeletingWindow() : LayoutWindow(L"CustomMsgBox.xml", L"SelfDeletingTestWindow") {}
    ~SelfDeletingWindow() override { g_lifeEvents.push_back("deleted"); }

protected:
    platform::LRESULT HandleCustomMessage(platform::UINT message, platform::WPARAM, platform::LPARAM,
                                          bool& bHandled) override {
        if (message != WM_USER) return 0;
        bHandled = true;
        const platform::HWND hwnd = GetHWND();
        platform::RunModalLoop([hwnd] { return platform::IsWindow(hwnd); });
        m_strAfterWait = "still here";  // a use after free unless the object waited for this handler
        g_lifeEvents.push_back("handler went on: " + m_strAfterWait);
        return 0;
    }
    void OnFinalMessage(platform::HWND) override {
        g_lifeEvents.push_back("final");
        delete this;
    }

private:
    std::string m_strAfterWait;
};

// A window destroyed while one of its handlers waits in a nested loop (a message box) is let
// go only when that handler has returned, however deep the nesting.
TEST_F(SkinnedWindow, AWindowDestroyedInsideItsOwnNestedLoopIsDeletedAfterTheHandlerReturns) {
    for (const int depth : {1, 3}) {
        g_lifeEvents.clear();
        auto* window = new SelfDeletingWindow();
        const platform::HWND hwnd = window->Create(0, L"nested", 0, 0);
        ASSERT_NE(hwnd, 0);
        for (int i = 0; i < depth; ++i) platform::PostMessageW(hwnd, WM_USER, 0, 0);
        platform::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        platform::QueuedMSG message;
        while (platform::IsWindow(hwnd) && platform::GetMessageW(&message) != 0) platform::DispatchMessageW(&message);
        std::vector<std::string> expected(depth, "handler went on: still here");
        expected.push_back("final");
        expected.push_back("deleted");
        EXPECT_EQ(g_lifeEvents, expected) << depth;
    }
}

}  // namespace
