// What every message loop of the window core shares: the thread's message filters and the
// one nested loop, built on the core's own retrieval and dispatch.
#include "WindowCore.h"

#include <vector>

namespace platform {
namespace {

thread_local std::vector<MessageFilter*> t_messageFilters;

}  // namespace

void AddMessageFilter(MessageFilter* filter) {
    if (filter != nullptr) t_messageFilters.push_back(filter);
}

void RemoveMessageFilter(MessageFilter* filter) { std::erase(t_messageFilters, filter); }

bool PreTranslateMessage(const QueuedMSG& message) {
    // A copy: a filter may add or remove filters while it runs.
    const std::vector<MessageFilter*> filters = t_messageFilters;
    for (MessageFilter* filter : filters) {
        if (filter->PreTranslateMessage(message)) return true;
    }
    return false;
}

bool RunModalLoop(const std::function<bool()>& keepRunning) {
    QueuedMSG message;
    while (keepRunning()) {
        if (GetMessageW(&message) == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}  // namespace platform
