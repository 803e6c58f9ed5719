// What the Linux window core adds to the common contract: its own timer queue, the message
// socket of another process, and desktop callbacks that wake a nested loop.
#include "WindowCoreFixture.h"

#include "LocalSocket.h"
#include "WindowRegistry.h"

#include <glib.h>

#include <chrono>

namespace {

// Ticks that pile up while nobody takes them wait as one message per timer.
TEST_F(WindowCore, TimersQueueOneMessageAtATime) {
    const platform::HWND hwnd = Create(L"Timer");
    for (int i = 0; i < 3; ++i) platform::PostMessageW(hwnd, WM_TIMER, 9, 0);
    platform::PostMessageW(hwnd, WM_TIMER, 10, 0);
    platform::PostMessageW(hwnd, WM_USER + 1, 0, 0);
    std::vector<platform::WPARAM> queued;
    platform::QueuedMSG message;
    while (platform::GetMessageW(&message) != 0 && message.message != WM_USER + 1) {
        if (message.message == WM_TIMER) queued.push_back(message.wParam);
    }
    EXPECT_EQ(queued, (std::vector<platform::WPARAM>{9, 10}));
    platform::DestroyWindow(hwnd);
    RunLoop();
}

// A window whose owner accepts the connection but never answers must not hold the sender
// past its time-out.
TEST_F(WindowCore, SendToAReceiverThatNeverAnswersGivesUp) {
    const std::string socketName = "silent.sock";
    const platform::LocalSocket silent = platform::LocalSocket::Listen(platform::MessageSocketPath(socketName));
    ASSERT_TRUE(silent.IsValid());
    platform::WindowRecord record;
    record.owner = platform::CurrentProcessIdentity();
    record.socketName = socketName;
    record.title = L"Silent";
    ASSERT_NE(platform::WindowRegistry::Publish(record), 0);

    const auto start = std::chrono::steady_clock::now();
    platform::LRESULT result = 5;
    EXPECT_FALSE(platform::SendMessageTimeoutW(record.hwnd, WM_USER, 0, 0, 200, &result));
    EXPECT_EQ(platform::SendMessageW(record.hwnd, WM_USER, 0, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(platform::kSendMessageTimeoutMs / 1000 + 5));
    EXPECT_TRUE(platform::PostMessageW(record.hwnd, WM_USER, 0, 0));  // posting never waits for an answer
    platform::WindowRegistry::Remove(record.hwnd);
}

// A nested loop waiting for something a desktop callback reports (a dialog's answer) is woken
// by it, with no message for any window; unwoken it would wait for ever.
TEST_F(WindowCore, AWokenModalLoopLooksAtItsConditionAgain) {
    bool answered = false;
    g_timeout_add(
        50,
        +[](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            platform::WakeModalLoop();
            return G_SOURCE_REMOVE;
        },
        &answered);
    EXPECT_TRUE(platform::RunModalLoop([&] { return !answered; }));
    EXPECT_TRUE(answered);
}

}  // namespace
