// The window core's contract, the same on every system: the Linux core on GLib and the
// Windows one on user32 (built into the Windows tests and run under Wine).
#include "WindowCoreFixture.h"

#include "SystemNames.h"
#include "WindowMessaging.h"

#include <algorithm>
#include <thread>

namespace {

TEST_F(WindowCore, PostedMessagesArriveInOrderThenCloseEndsTheLoop) {
    const platform::HWND hwnd = Create(L"Kaldrenmoor");
    ASSERT_TRUE(platform::IsWindow(hwnd)) << platform::LastWindowError();
    // FindWindowW with no class finds a window by its title even while it is hidden.
    EXPECT_EQ(platform::FindWindowW(nullptr, L"Kaldrenmoor"), hwnd);  // found while hidden
    EXPECT_FALSE(platform::IsWindowVisible(hwnd));

    EXPECT_TRUE(platform::PostMessageW(hwnd, 1133, 1, 0));
    EXPECT_TRUE(platform::PostMessageW(hwnd, 1136, 50, 0));
    EXPECT_TRUE(platform::PostMessageW(hwnd, WM_CLOSE, 0, 0));
    // WM_CLOSE reaches DefWindowProcW, which destroys the window; the fixture's procedure answers
    // WM_DESTROY with PostQuitMessage(3), so the loop returns 3.
    EXPECT_EQ(RunLoop(), 3);

    std::vector<platform::UINT> order;
    for (const Seen& seen : g_seen) order.push_back(seen.message);
    // WM_CREATE comes first because it is delivered inside CreateWindowExW, before anything is
    // posted.
    EXPECT_EQ(order, (std::vector<platform::UINT>{WM_CREATE, 1133, 1136, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(platform::IsWindow(hwnd));
    EXPECT_EQ(platform::FindWindowW(nullptr, L"Kaldrenmoor"), platform::HWND{});
    // Once the window is destroyed, its old handle takes no more posts.
    EXPECT_FALSE(platform::PostMessageW(hwnd, 1133, 0, 0));
}

TEST_F(WindowCore, SendMessageCallsTheProcedureAtOnceAndFromOtherThreads) {
    const platform::HWND hwnd = Create(L"Send");
    // On the owner's thread the procedure is called at once, and the fixture answers WM_USER with
    // 42.
    EXPECT_EQ(platform::SendMessageW(hwnd, WM_USER, 0, 0), 42);

    platform::LRESULT fromThread = 0;
    std::thread sender([&] {
        fromThread = platform::SendMessageW(hwnd, WM_USER, 0, 0);
        platform::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    // A send from another thread waits until the owner's loop runs it; without this loop the
    // sender would block and its WM_CLOSE would never be posted.
    RunLoop();
    sender.join();
    EXPECT_EQ(fromThread, 42);
}

TEST_F(WindowCore, TimersTickUntilKilled) {
    const platform::HWND hwnd = Create(L"Timer");
    // SetTimer returns the timer's id, 9, here with a 5 ms period.
    ASSERT_EQ(platform::SetTimer(hwnd, 9, 5), 9u);
    int ticks = 0;
    platform::QueuedMSG message;
    while (ticks < 3 && platform::GetMessageW(&message) != 0) {
        if (message.message == WM_TIMER && message.wParam == 9) ++ticks;
    }
    EXPECT_TRUE(platform::KillTimer(hwnd, 9));
    // A timer already killed cannot be killed again.
    EXPECT_FALSE(platform::KillTimer(hwnd, 9));
    platform::DestroyWindow(hwnd);
    // Takes the WM_QUIT that the fixture posts on WM_DESTROY, so that it is not left queued.
    RunLoop();
}

// Owned windows go before their owner, children with it; nothing of it is left.
TEST_F(WindowCore, DestroyingAnOwnerDestroysOwnedWindowsFirst) {
    const platform::HWND owner = Create(L"Owner");
    const platform::HWND owned = Create(L"Owned", owner);
    const platform::HWND child = Create(L"Child", owner, WS_CHILD);
    EXPECT_EQ(platform::FindWindowW(nullptr, L"Owned"), owned);  // an owned window is top-level
    EXPECT_EQ(platform::FindWindowW(nullptr, L"Child"), platform::HWND{});  // a child is not
    EXPECT_EQ(platform::GetParent(owned), owner);
    EXPECT_EQ(platform::GetParent(child), owner);
    // Clearing the record here leaves only the messages that this destruction sends.
    g_seen.clear();
    EXPECT_TRUE(platform::DestroyWindow(owner));
    std::vector<platform::HWND> destroyed;
    for (const Seen& seen : g_seen) {
        if (seen.message == WM_DESTROY) destroyed.push_back(seen.hwnd);
    }
    // The owner, the owned window and the child each get WM_DESTROY once; only owned-before-owner
    // is checked, not where the child comes.
    ASSERT_EQ(destroyed.size(), 3u);
    EXPECT_LT(std::find(destroyed.begin(), destroyed.end(), owned) - destroyed.begin(),
              std::find(destroyed.begin(), destroyed.end(), owner) - destroyed.begin());
    EXPECT_FALSE(platform::IsWindow(owned));
    EXPECT_FALSE(platform::IsWindow(child));
    RunLoop();
}

TEST_F(WindowCore, ShowStatesAndTitle) {
    const platform::HWND hwnd = Create(L"State");
    // ShowWindow returns whether the window was visible before: false here for a window created
    // hidden, true when it is hidden again.
    EXPECT_FALSE(platform::ShowWindow(hwnd, SW_SHOWNORMAL));
    EXPECT_TRUE(platform::IsWindowVisible(hwnd));
    platform::ShowWindow(hwnd, SW_MINIMIZE);
    EXPECT_TRUE(platform::IsIconic(hwnd));
    platform::ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(platform::IsIconic(hwnd));
    EXPECT_TRUE(platform::ShowWindow(hwnd, SW_HIDE));
    EXPECT_FALSE(platform::IsWindowVisible(hwnd));

    EXPECT_TRUE(platform::SetWindowTextW(hwnd, L"新标题"));
    EXPECT_EQ(platform::GetWindowTextW(hwnd), L"新标题");
    EXPECT_EQ(platform::FindWindowW(nullptr, L"新标题"), hwnd);
    EXPECT_EQ(platform::FindWindowW(nullptr, L"State"), platform::HWND{});
    EXPECT_EQ(platform::GetClassNameW(hwnd), L"RecordingWindow");

    // Like user32, EnableWindow returns whether the window was disabled before: false while it was
    // enabled, true when it is enabled again.
    EXPECT_FALSE(platform::EnableWindow(hwnd, false));
    EXPECT_FALSE(platform::IsWindowEnabled(hwnd));
    EXPECT_TRUE(platform::EnableWindow(hwnd, true));
    int data = 0;
    platform::SetWindowUserData(hwnd, &data);
    // The user data is held as a pointer and returned unchanged.
    EXPECT_EQ(platform::GetWindowUserData(hwnd), &data);
    platform::DestroyWindow(hwnd);
    RunLoop();
}

TEST_F(WindowCore, RaisingPutsAWindowAboveTheOthers) {
    const platform::HWND first = Create(L"First");
    const platform::HWND second = Create(L"Second");
    platform::ShowWindow(first, SW_SHOWNORMAL);
    platform::ShowWindow(second, SW_SHOWNORMAL);
    // HWND_TOP with SWP_NOMOVE and SWP_NOSIZE changes only the stacking; a greater GetWindowZOrder
    // means higher up.
    platform::SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_GT(platform::GetWindowZOrder(first), platform::GetWindowZOrder(second));
    platform::SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_GT(platform::GetWindowZOrder(second), platform::GetWindowZOrder(first));
    platform::DestroyWindow(second);
    platform::DestroyWindow(first);
    RunLoop();
}

TEST_F(WindowCore, FiltersSeeMessagesFirstAndCanTakeThem) {
    struct TakeProgress : platform::MessageFilter {
        bool PreTranslateMessage(const platform::QueuedMSG& message) override {
            if (message.message >= WM_USER || message.message == WM_CLOSE) seen.push_back(message.message);
            // Returning true takes the message, so it never reaches the window procedure.
            return message.message == 1136;
        }
        std::vector<platform::UINT> seen;
    } filter;
    platform::AddMessageFilter(&filter);
    const platform::HWND hwnd = Create(L"Filtered");
    platform::PostMessageW(hwnd, 1136, 0, 0);
    platform::PostMessageW(hwnd, 1133, 0, 0);
    platform::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    platform::QueuedMSG message;
    while (platform::GetMessageW(&message) != 0) {
        if (!platform::PreTranslateMessage(message)) platform::DispatchMessageW(&message);
    }
    // The core holds the filter by its address, and the filter lives on this stack frame, so it is
    // removed before the test ends.
    platform::RemoveMessageFilter(&filter);
    EXPECT_EQ(filter.seen, (std::vector<platform::UINT>{1136, 1133, WM_CLOSE}));
    for (const Seen& seen : g_seen) EXPECT_NE(seen.message, 1136u);
}

TEST_F(WindowCore, NoWindowNoDelivery) {
    // A number that names no window.
    const platform::HWND nowhere = platform::HandleFromNumber(123456789);
    EXPECT_FALSE(platform::IsWindow(platform::HWND{}));
    EXPECT_FALSE(platform::PostMessageW(nowhere, WM_USER, 0, 0));
    EXPECT_EQ(platform::SendMessageW(nowhere, WM_USER, 0, 0), 0);
    // Even a WM_COPYDATA with valid data finds no window to post to.
    platform::COPYDATASTRUCT copy{1, 1, const_cast<char*>("x")};
    EXPECT_FALSE(platform::PostMessageW(nowhere, WM_COPYDATA, 0, reinterpret_cast<platform::LPARAM>(&copy)));
}

// A WM_QUIT is a WM_QUIT however it came: one posted to a window, as another process may,
// ends the outer loop and every nested loop alike, and a nested loop hands it on.
TEST_F(WindowCore, AQuitPostedToAWindowEndsEveryLoopLikePostQuitMessage) {
    const platform::HWND hwnd = Create(L"Kaldrenmoor");
    ASSERT_TRUE(platform::IsWindow(hwnd));
    EXPECT_TRUE(platform::PostMessageW(hwnd, WM_QUIT, 5, 0));
    // The nested loop's condition would keep it running, so it ends only on the WM_QUIT, returns
    // false and posts the quit again with its code, 5.
    EXPECT_FALSE(platform::RunModalLoop([] { return true; }));
    EXPECT_EQ(RunLoop(), 5) << "handed on by the nested loop with its code";
    // WM_QUIT ends loops and is never dispatched, so the recording procedure never sees it.
    for (const Seen& seen : g_seen) EXPECT_NE(seen.message, WM_QUIT) << "never dispatched";
    platform::DestroyWindow(hwnd);
    RunLoop();  // the quit the recording window posts as it goes
}

std::vector<int*> g_released;

void ReleaseInt(platform::WPARAM wParam) {
    // The address is recorded before the delete so that tests can compare it; it is never read
    // through afterwards.
    g_released.push_back(reinterpret_cast<int*>(wParam));
    delete reinterpret_cast<int*>(wParam);
}

// What a message owns is freed when its window dies with the message still queued, and when
// the post cannot be made; a delivered message hands it to the receiver, which knows it for
// one of its own process.
TEST_F(WindowCore, AnOwnedParameterIsFreedWhenItsMessageIsNeverDelivered) {
    g_released.clear();
    const platform::HWND hwnd = Create(L"Kaldrenmoor");
    auto* queued = new int(1);
    ASSERT_TRUE(platform::PostOwnedMessageW(hwnd, WM_USER + 1, reinterpret_cast<platform::WPARAM>(queued), &ReleaseInt));
    platform::DestroyWindow(hwnd);
    // The queued message's parameter is released within DestroyWindow itself, before any loop
    // runs.
    EXPECT_EQ(g_released, std::vector<int*>{queued});

    auto* unposted = new int(2);
    // The handle is dead, so the post fails and the parameter is released at once.
    EXPECT_FALSE(platform::PostOwnedMessageW(hwnd, WM_USER + 1, reinterpret_cast<platform::WPARAM>(unposted), &ReleaseInt));
    EXPECT_EQ(g_released.size(), 2u);

    const platform::HWND receiver = Create(L"receiver");
    auto* delivered = new int(3);
    ASSERT_TRUE(platform::PostOwnedMessageW(receiver, WM_USER + 1, reinterpret_cast<platform::WPARAM>(delivered), &ReleaseInt));
    platform::PostMessageW(receiver, WM_CLOSE, 0, 0);
    RunLoop();
    // A delivered parameter is not released by the core, so the test deletes it itself at the end.
    EXPECT_EQ(g_released.size(), 2u) << "the receiver owns it";
    bool seen = false;
    for (const Seen& message : g_seen) {
        if (message.message == WM_USER + 1 && message.wParam == reinterpret_cast<platform::WPARAM>(delivered)) {
            seen = true;
            EXPECT_FALSE(message.fromOtherProcess);
        }
    }
    EXPECT_TRUE(seen);
    delete delivered;
}

}  // namespace
