/*
 * Gives each thread a message queue bound to a GLib main context. Post appends a message and
 * schedules one idle callback. While m_nGetMessageDepth is zero, that callback runs calls queued
 * by RunAndWait, then hands each message to the dispatcher set with SetDispatcher. A quit request
 * is kept as a flag rather than a queued message, and TakeNext turns it into WM_QUIT. Forget drops
 * a window's messages and releases their payloads.
 */
#include "ThreadQueue.h"

#include "MainThreadCall.h"

#include <glib.h>

#include <vector>

namespace platform {
namespace {

// A filter of 0 matches any window, and a range of 0 to 0 matches any message. Otherwise both ends
// count, so 0x0200 to 0x0202 takes WM_MOUSEMOVE through WM_LBUTTONUP.
bool MatchesFilter(const QueuedMSG& message, HWND filter, UINT filterMin, UINT filterMax) {
    if (filter != 0 && message.hwnd != filter) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return message.message >= filterMin && message.message <= filterMax;
}

// This is process-wide. While it is null, the idle callback dispatches nothing and leaves messages
// queued.
void (*g_dispatch)(const QueuedMSG&) = nullptr;

}  // namespace

ThreadQueue::ThreadQueue() : m_owner(std::this_thread::get_id()) {
    // The main thread shares GLib's default context, so the display back end's events and
    // our messages are served by the same loop.
    if (IsMainThread() && g_main_context_get_thread_default() == nullptr) {
        m_pContext = g_main_context_ref(g_main_context_default());
    } else {
        // This branch serves other threads, or a main thread inside a pushed context. When the
        // thread default is only the global context, a fresh context is pushed, so this thread's
        // messages never run on the main loop.
        m_pContext = g_main_context_ref_thread_default();
        if (m_pContext == g_main_context_default()) {
            g_main_context_unref(m_pContext);
            m_pContext = g_main_context_new();
            g_main_context_push_thread_default(m_pContext);
        }
    }
}

ThreadQueue::~ThreadQueue() { g_main_context_unref(m_pContext); }

std::shared_ptr<ThreadQueue> ThreadQueue::Current() {
    // Each thread creates its queue on its first call here and binds it to itself.
    thread_local std::shared_ptr<ThreadQueue> queue(new ThreadQueue());
    return queue;
}

void ThreadQueue::SetDispatcher(void (*dispatch)(const QueuedMSG&)) { g_dispatch = dispatch; }

void ThreadQueue::Post(const QueuedMSG& message) {
    {
        std::lock_guard lock(m_mutex);
        // A timer already waiting for the same window and id is not queued again, so slow dispatch
        // does not pile up ticks.
        if (message.message == WM_TIMER) {
            for (const QueuedMSG& queued : m_posted) {
                if (queued.message == WM_TIMER && queued.hwnd == message.hwnd && queued.wParam == message.wParam) return;
            }
        }
        m_posted.push_back(message);
    }
    ScheduleLoopDispatch();
    g_main_context_wakeup(m_pContext);
}

void ThreadQueue::ScheduleLoopDispatch() {
    {
        std::lock_guard lock(m_mutex);
        // Only one idle source is pending at a time. The callback clears the flag first, so a post
        // made during dispatch schedules another source.
        if (m_bLoopDispatchScheduled) return;
        m_bLoopDispatchScheduled = true;
    }
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, &ThreadQueue::OnLoopDispatch, this, nullptr);
    g_source_attach(source, m_pContext);
    g_source_unref(source);
}

int ThreadQueue::OnLoopDispatch(void* data) {
    auto* self = static_cast<ThreadQueue*>(data);
    {
        std::lock_guard lock(self->m_mutex);
        self->m_bLoopDispatchScheduled = false;
    }
    // Inside GetMessageW the messages are its to return.
    if (self->m_nGetMessageDepth > 0 || g_dispatch == nullptr) return G_SOURCE_REMOVE;
    self->RunPendingCalls();
    QueuedMSG message;
    bool quit = false;
    while (self->TakeNext(message, 0, 0, 0, quit)) {
        if (quit) {
            // A quit request is for a message loop; keep it for the next GetMessageW.
            self->PostQuit(static_cast<int>(message.wParam));
            break;
        }
        g_dispatch(message);
    }
    return G_SOURCE_REMOVE;
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(m_mutex);
        m_bQuit = true;
        m_nQuitCode = exitCode;
    }
    g_main_context_wakeup(m_pContext);
}

void ThreadQueue::RunAndWait(const std::function<void()>& call) {
    auto pending = std::make_shared<PendingCall>();
    pending->call = call;
    std::unique_lock lock(m_mutex);
    m_calls.push_back(pending);
    g_main_context_wakeup(m_pContext);
    m_callDone.wait(lock, [&] { return pending->done; });
}

void ThreadQueue::RunPendingCalls() {
    while (true) {
        std::shared_ptr<PendingCall> pending;
        {
            std::lock_guard lock(m_mutex);
            if (m_calls.empty()) return;
            pending = m_calls.front();
            m_calls.pop_front();
        }
        // The call runs outside the lock, so it can post to this queue without deadlock.
        pending->call();
        {
            std::lock_guard lock(m_mutex);
            pending->done = true;
        }
        m_callDone.notify_all();
    }
}

bool ThreadQueue::TakeNext(QueuedMSG& out, HWND filter, UINT filterMin, UINT filterMax, bool& quit) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (MatchesFilter(*it, filter, filterMin, filterMax)) {
            out = *it;
            m_posted.erase(it);
            // Posted to a window, even by another process, it still ends the loop that takes it.
            quit = out.message == WM_QUIT;
            return true;
        }
    }
    // The quit flag yields WM_QUIT only when no posted message matches. The flag is cleared, so
    // the quit is returned once, with its exit code in wParam.
    if (m_bQuit) {
        m_bQuit = false;
        out = QueuedMSG{};
        out.message = WM_QUIT;
        out.wParam = static_cast<WPARAM>(m_nQuitCode);
        quit = true;
        return true;
    }
    return false;
}

void ThreadQueue::Forget(HWND hwnd) {
    std::vector<QueuedMSG> dropped;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_posted.begin(); it != m_posted.end();) {
            if (it->hwnd != hwnd) {
                ++it;
                continue;
            }
            dropped.push_back(*it);
            it = m_posted.erase(it);
        }
    }
    // Outside the lock: a release may post again.
    for (const QueuedMSG& message : dropped) {
        if (message.releaseWParam != nullptr) message.releaseWParam(message.wParam);
    }
}

}  // namespace platform
