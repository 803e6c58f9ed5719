/*
 * Keeps this process's windows in a mutex-guarded table that maps each handle to its procedure,
 * its owning thread queue and its state, and turns calls such as ShowWindow, MoveWindow and
 * SetTimer into messages for that procedure. CreateWindowExW looks up a registered class, starts
 * the process's message listener, publishes a record in the WindowRegistry to get a handle, then
 * sends WM_CREATE; DestroyWindow undoes these steps in reverse. A message runs directly when the
 * caller is on the window's thread and otherwise runs there through ThreadQueue::RunAndWait, while
 * posted messages and timer ticks wait in the queue for GetMessageW and DispatchMessageW. Messages
 * from other processes enter through OnRemoteMessage, and other copies of this core loaded in the
 * process are reached through a list stored on the default GLib main context.
 */
#include "WindowCore.h"

#include "MessageListener.h"
#include "MessagesFromOutside.h"
#include "ProcessIdentity.h"
#include "Text.h"
#include "ThreadQueue.h"
#include "WindowRegistry.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Owns one reference to a GLib timeout source attached to the window's context; StopTimer both
// detaches the source and drops that reference.
struct Timer {
    GSource* source = nullptr;
};

// Shared through Core::windows by handle; since callers hold a shared_ptr, they can keep using an
// entry after DestroyWindow has erased it from the table.
struct Window {
    WindowRecord record;
    std::shared_ptr<ThreadQueue> queue;
    // Copied from the registered class at creation; every message to the window goes through it.
    WNDPROC proc = nullptr;
    void* userData = nullptr;
    NativeChildSurface* nativeSurface = nullptr;
    // DestroyWindow first destroys every window whose parent equals the handle being destroyed.
    HWND parent = 0;
    std::uint32_t style = 0;
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    // Set when DestroyWindow begins, so a nested DestroyWindow of the same handle (from
    // WM_DESTROY, say) returns false instead of tearing the window down twice.
    bool destroying = false;
    // Taken from Core::nextZOrder at creation and again when SetWindowPos raises the window to
    // HWND_TOP, so a larger value means raised more recently.
    std::uint64_t zOrder = 0;
    RECT rect;
    // Keyed by timer id; only SetTimer and KillTimer change it, and both refuse callers off the
    // window's thread.
    std::map<std::uintptr_t, Timer> timers;
};

// Heap-allocated per timer as its source's callback data and deleted by the source's destroy
// notify, so a firing timer looks the window up by handle instead of pointing at it.
struct TimerKey {
    HWND hwnd;
    std::uintptr_t id;
};

// Process-wide window state. Window procedures are always called without this lock.
struct Core {
    std::mutex mutex;
    // RegisterClassW refuses a name already present, so the first procedure registered under a
    // name stays.
    std::unordered_map<std::wstring, WNDPROC> classes;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    // Starts at 1, so the 0 that GetWindowZOrder returns for an unknown handle is never a real
    // window's value.
    std::uint64_t nextZOrder = 1;
    // Created by the first successful EnsureListener and shared by every window of this copy.
    std::unique_ptr<MessageListener> listener;
};

Core& TheCore() {
    static Core* core = new Core();  // never destroyed: windows may outlive static destruction
    return *core;
}

// The shared_ptr is copied out under the lock, so the caller can use the entry after the lock is
// released even if the window is destroyed meanwhile.
std::shared_ptr<Window> FindWindowEntry(HWND hwnd) {
    Core& core = TheCore();
    std::lock_guard lock(core.mutex);
    const auto it = core.windows.find(hwnd);
    return it == core.windows.end() ? nullptr : it->second;
}

QueuedMSG MakeQueued(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromOtherProcess = false) {
    QueuedMSG queued;
    queued.hwnd = hwnd;
    queued.message = message;
    queued.wParam = wParam;
    queued.lParam = lParam;
    queued.fromOtherProcess = fromOtherProcess;
    return queued;
}

// Set only while CallProc runs a procedure; InMessageFromOtherProcess reads it so a procedure can
// tell that its message came from another process.
thread_local bool t_inForeignMessage = false;
// Holds the reason the calling thread's last CreateWindowExW failed.
thread_local std::string t_lastWindowError;

// Calls the window procedure, marking whether the message came from outside.
LRESULT CallProc(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam, bool foreign) {
    // Saved and restored rather than cleared, so a local message sent from inside a foreign one
    // leaves the outer message still marked foreign once it returns.
    const bool saved = t_inForeignMessage;
    t_inForeignMessage = foreign;
    const LRESULT result = window->proc(window->record.hwnd, message, wParam, lParam);
    t_inForeignMessage = saved;
    return result;
}

LRESULT SendToWindow(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam, bool foreign) {
    // On the owning thread the procedure runs inline, so a procedure can send to its own window
    // without waiting on its own queue; any other thread blocks until the window's thread has run
    // the call.
    if (window->queue->IsCurrentThread()) return CallProc(window, message, wParam, lParam, foreign);
    LRESULT result = 0;
    window->queue->RunAndWait([&] { result = CallProc(window, message, wParam, lParam, foreign); });
    return result;
}

// A message from another process: data only. Messages whose parameters would be addresses
// are dropped; WM_COPYDATA gets a descriptor of our own pointing at our copy of the bytes,
// and cannot be posted.
LRESULT OnRemoteMessage(const WireMessage& wire) {
    const std::shared_ptr<Window> window = FindWindowEntry(wire.hwnd);
    // IsDeliverableFromOtherProcess filters the message numbers; anything it rejects, or a handle
    // not in this copy's table, is answered with 0.
    if (window == nullptr || !IsDeliverableFromOtherProcess(wire.message)) return 0;
    // A frame counts as copy data if its message is WM_COPYDATA or it carries bytes; only both
    // together, sent rather than posted, go through, so data attached to another message is
    // answered with 0.
    if (wire.message == WM_COPYDATA || wire.hasCopyData) {
        if (wire.message != WM_COPYDATA || !wire.hasCopyData || wire.delivery != Delivery::Send) return 0;
        // The descriptor and wire.data last only for this call, so the procedure gets a pointer
        // that is valid until SendToWindow returns, which is why a posted copy is refused.
        COPYDATASTRUCT copy;
        copy.dwData = static_cast<std::uintptr_t>(wire.dataTag);
        copy.cbData = static_cast<std::uint32_t>(wire.data.size());
        copy.lpData = wire.data.data();
        return SendToWindow(window, WM_COPYDATA, static_cast<WPARAM>(wire.wParam), reinterpret_cast<LPARAM>(&copy),
                            true);
    }
    if (wire.delivery == Delivery::Send) {
        return SendToWindow(window, wire.message, static_cast<WPARAM>(wire.wParam), static_cast<LPARAM>(wire.lParam),
                            true);
    }
    // Posted messages wait on the window's thread flagged as foreign, so DispatchMessageW later
    // marks them foreign for the procedure too.
    window->queue->Post(
        MakeQueued(wire.hwnd, wire.message, static_cast<WPARAM>(wire.wParam), static_cast<LPARAM>(wire.lParam), true));
    return 0;
}

// A library loaded into a host brings its own copy of the window core. Every copy in the
// process enters itself in one list kept by GLib, which all copies share, so a window of
// one copy is a window of this process for the others: reached directly, never through
// the socket (a message sent to the same thread that way could only time out).
struct CoreEntry {
    // Link to the entry entered before this one; EnterCoreList pushes at the front, so the list
    // runs newest first.
    CoreEntry* next;
    bool (*isLocal)(HWND);
    bool (*post)(HWND, UINT, WPARAM, LPARAM);
    LRESULT (*send)(HWND, UINT, WPARAM, LPARAM);
    bool (*destroy)(HWND);
};

bool OwnIsLocal(HWND hwnd) { return FindWindowEntry(hwnd) != nullptr; }

bool OwnPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return false;
    window->queue->Post(MakeQueued(hwnd, message, wParam, lParam));
    return true;
}

LRESULT OwnSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    return window == nullptr ? 0 : SendToWindow(window, message, wParam, lParam, false);
}

// Every copy asks for the same static string and so gets the same quark, which is how the copies
// find one another's entries on the shared default context.
GQuark CoreListKey() { return g_quark_from_static_string("vornakel-window-cores"); }

// Pushes this copy's one static entry onto the front of the shared list; the guard serializes
// callers within this copy, and g_coreInstalled calls it when the core loads.
void EnterCoreList() {
    // Static storage keeps the entry at a fixed address for as long as this copy stays loaded,
    // because other copies follow pointers to it.
    static CoreEntry entry{nullptr, &OwnIsLocal, &OwnPost, &OwnSend, &DestroyWindow};
    static std::mutex guard;
    std::lock_guard lock(guard);
    entry.next = static_cast<CoreEntry*>(g_dataset_id_get_data(g_main_context_default(), CoreListKey()));
    g_dataset_id_set_data(g_main_context_default(), CoreListKey(), &entry);
}

// The copy of the core that owns the window, this one included; null when none does.
const CoreEntry* OwningCore(HWND hwnd) {
    // Each isLocal checks only its own copy's table, so the walk stops at the copy that holds the
    // handle.
    for (auto* entry = static_cast<const CoreEntry*>(g_dataset_id_get_data(g_main_context_default(), CoreListKey()));
         entry != nullptr; entry = entry->next) {
        if (entry->isLocal(hwnd)) return entry;
    }
    return nullptr;
}

// Answers the messaging layer's local checks through the shared list, so PostMessageW and
// SendMessageW reach any window of this process, in whichever copy, without the socket.
class CoreLocalSystem final : public LocalWindowSystem {
public:
    bool IsLocalWindow(HWND hwnd) override { return OwningCore(hwnd) != nullptr; }
    bool PostLocal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        const CoreEntry* core = OwningCore(hwnd);
        // False when no copy of the core holds the handle.
        return core != nullptr && core->post(hwnd, message, wParam, lParam);
    }
    LRESULT SendLocal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        const CoreEntry* core = OwningCore(hwnd);
        // 0 when no copy of the core holds the handle.
        return core == nullptr ? 0 : core->send(hwnd, message, wParam, lParam);
    }
};

// Installed when the core is loaded, so even a program that has no window of its own
// reaches the windows of a library's copy of the core directly.
const bool g_coreInstalled = [] {
    static CoreLocalSystem localSystem;
    InstallLocalWindowSystem(&localSystem);
    EnterCoreList();
    return true;
}();

// Given to ThreadQueue as its dispatcher, so messages the queue delivers itself reach the
// procedure the same way a message loop's would.
void DispatchFromLoop(const QueuedMSG& message) { DispatchMessageW(&message); }

// Starts the message socket with the first window, on the thread that creates it.
bool EnsureListener(const std::shared_ptr<ThreadQueue>& queue, std::string& socketName, std::string& error) {
    Core& core = TheCore();
    std::lock_guard lock(core.mutex);
    // Under the core lock, so two threads creating their first windows together start one
    // listener; it runs on the first creating thread's context, and windows created later on other
    // threads reuse its socket name.
    if (core.listener == nullptr) {
        core.listener = MessageListener::Start(queue->Context(), &OnRemoteMessage, &error);
        // The listener stays null on failure, so the next window creation tries again.
        if (core.listener == nullptr) return false;
        ThreadQueue::SetDispatcher(&DispatchFromLoop);
    }
    socketName = core.listener->SocketName();
    return true;
}

// Runs on the window's context every period and posts WM_TIMER with the id in wParam, so the
// procedure sees the tick from its message loop; a handle no longer in the table skips the post,
// and the source keeps firing until StopTimer destroys it.
int OnTimerFired(void* data) {
    const auto* key = static_cast<TimerKey*>(data);
    if (const std::shared_ptr<Window> window = FindWindowEntry(key->hwnd)) {
        window->queue->Post(MakeQueued(key->hwnd, WM_TIMER, key->id, 0));
    }
    return G_SOURCE_CONTINUE;
}

void StopTimer(Timer& timer) {
    // Destroying the source detaches it from its context and lets GLib release the TimerKey
    // through the destroy notify given in SetTimer.
    g_source_destroy(timer.source);
    // Drops the reference held since g_timeout_source_new.
    g_source_unref(timer.source);
}

// Collected under the lock into a copy, so DestroyWindow can destroy each one afterwards without
// holding the lock while procedures run.
std::vector<HWND> OwnedWindows(HWND hwnd) {
    Core& core = TheCore();
    std::lock_guard lock(core.mutex);
    std::vector<HWND> owned;
    for (const auto& [handle, window] : core.windows) {
        if (window->parent == hwnd) owned.push_back(handle);
    }
    return owned;
}

// Reads one field under the core lock through a captureless lambda converted to a function
// pointer; an unknown handle yields the fallback.
template <typename Value>
Value ReadWindow(HWND hwnd, Value fallback, Value (*read)(const Window&)) {
    Core& core = TheCore();
    std::lock_guard lock(core.mutex);
    const auto it = core.windows.find(hwnd);
    return it == core.windows.end() ? fallback : read(*it->second);
}

}  // namespace

bool RegisterClassW(const std::wstring& className, WNDPROC windowProc) {
    // An empty name or null procedure is rejected; a name already registered returns false and
    // keeps the first procedure.
    if (className.empty() || windowProc == nullptr) return false;
    Core& core = TheCore();
    std::lock_guard lock(core.mutex);
    return core.classes.emplace(className, windowProc).second;
}

HWND CreateWindowExW(std::uint32_t exStyle, const std::wstring& className, const std::wstring& title,
                     std::uint32_t style, int x, int y, int width, int height, HWND parent, void* createParam) {
    Core& core = TheCore();
    auto window = std::make_shared<Window>();
    // Stores the reason for LastWindowError and returns 0 as the failed handle.
    const auto fail = [](std::string why) {
        t_lastWindowError = std::move(why);
        return HWND{0};
    };
    {
        std::lock_guard lock(core.mutex);
        const auto it = core.classes.find(className);
        if (it == core.classes.end()) return fail("window class " + WideToUtf8(className) + " is not registered");
        window->proc = it->second;
    }
    // The window belongs to the creating thread's queue; procedure calls from any other thread are
    // forwarded there.
    window->queue = ThreadQueue::Current();
    window->parent = parent;
    window->style = style;
    // A window created visible is shown once its creation is over, as the system does, so
    // that what WM_CREATE builds (its desktop window) hears of it.
    window->visible = false;
    // Width and height become right and bottom edges: x=10, y=20, width=300, height=200 gives {10,
    // 20, 310, 220}.
    window->rect = RECT{x, y, x + width, y + height};
    window->record.owner = CurrentProcessIdentity();
    // An owned window (a message box, a shadow) is a top-level window too; only a child is not.
    window->record.topLevel = (style & WS_CHILD) == 0;
    window->record.className = className;
    window->record.title = title;
    std::string error;
    // The socket name enters the record before publishing, so other processes reading the record
    // know where to deliver.
    if (!EnsureListener(window->queue, window->record.socketName, error)) return fail("message socket: " + error);
    // Publish also writes the new handle into window->record.hwnd.
    const HWND hwnd = WindowRegistry::Publish(window->record, &error);
    if (hwnd == 0) return fail("window record: " + error);
    {
        // The window joins the table before WM_CREATE, so ShowWindow, SetTimer or DestroyWindow
        // called from inside WM_CREATE find it.
        std::lock_guard lock(core.mutex);
        window->zOrder = core.nextZOrder++;
        core.windows.emplace(hwnd, window);
    }
    CREATESTRUCTW create;
    create.lpCreateParams = createParam;
    create.hwndParent = parent;
    create.style = style;
    create.exStyle = exStyle;
    create.x = x;
    create.y = y;
    create.cx = width;
    create.cy = height;
    // A procedure that returns -1 from WM_CREATE refuses creation; the window is torn down,
    // including WM_DESTROY and WM_NCDESTROY, and 0 is returned.
    if (CallProc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), false) == -1) {
        DestroyWindow(hwnd);
        return fail("the window refused its creation");
    }
    // IsWindow skips the show when the procedure destroyed its own window during WM_CREATE.
    if ((style & WS_VISIBLE) != 0 && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

std::string LastWindowError() { return t_lastWindowError; }

bool DestroyWindow(HWND hwnd) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) {
        // A window of another copy of the core in this process (a library's dialog).
        const CoreEntry* core = OwningCore(hwnd);
        return core != nullptr && core->destroy(hwnd);
    }
    // Only the owning thread destroys a window, and only once; any other caller gets false.
    if (window->destroying || !window->queue->IsCurrentThread()) return false;
    window->destroying = true;
    // Windows whose parent is this one go first, each through the same sequence, before this
    // window hears WM_DESTROY.
    for (const HWND owned : OwnedWindows(hwnd)) DestroyWindow(owned);
    CallProc(window, WM_DESTROY, 0, 0, false);
    // Timers are stopped after WM_DESTROY, so the procedure may still kill its own timers there;
    // any left are stopped here.
    for (auto& [id, timer] : window->timers) StopTimer(timer);
    window->timers.clear();
    // The record leaves the registry before WM_NCDESTROY, so other processes stop finding the
    // handle while it is still in this process's table.
    WindowRegistry::Remove(hwnd);
    CallProc(window, WM_NCDESTROY, 0, 0, false);
    {
        Core& core = TheCore();
        std::lock_guard lock(core.mutex);
        core.windows.erase(hwnd);
    }
    // Runs after the handle has left the table; a message for it that still reaches
    // DispatchMessageW finds no window there.
    window->queue->Forget(hwnd);
    return true;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_CLOSE has a default action, destroying the window; every message returns 0.
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

// Returns 1 for a message and 0 for a quit; when nothing matches it blocks in one iteration of the
// thread's GLib context, where socket frames, timers and signals are handled, then runs pending
// cross-thread calls and looks again.
int GetMessageW(QueuedMSG* message, HWND filter, UINT filterMin, UINT filterMax) {
    const std::shared_ptr<ThreadQueue> queue = ThreadQueue::Current();
    queue->EnterGetMessage();
    int result;
    while (true) {
        queue->RunPendingCalls();
        bool quit = false;
        if (queue->TakeNext(*message, filter, filterMin, filterMax, quit)) {
            result = quit ? 0 : 1;
            break;
        }
        g_main_context_iteration(queue->Context(), TRUE);
    }
    queue->LeaveGetMessage();
    return result;
}

// Does nothing and always returns false.
bool TranslateMessage(const QueuedMSG* message) { return false; }

LRESULT DispatchMessageW(const QueuedMSG* message) {
    const std::shared_ptr<Window> window = FindWindowEntry(message->hwnd);
    if (window == nullptr) {
        // A message whose window is gone is dropped, but its owned wParam is still released.
        if (message->releaseWParam != nullptr) message->releaseWParam(message->wParam);
        return 0;
    }
    return CallProc(window, message->message, message->wParam, message->lParam, message->fromOtherProcess);
}

void PostQuitMessage(int exitCode) { ThreadQueue::Current()->PostQuit(exitCode); }

// Posts WM_NULL with handle 0 to the calling thread's own queue, which is enough for a GetMessageW
// blocked in that queue to return.
void WakeModalLoop() { ThreadQueue::Current()->Post(MakeQueued(0, WM_NULL, 0, 0)); }

// The release function takes wParam back when the window is missing, either now or at dispatch;
// once the procedure receives the message, DispatchMessageW does not release it.
bool PostOwnedMessageW(HWND hwnd, UINT message, WPARAM wParam, void (*release)(WPARAM)) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) {
        release(wParam);
        return false;
    }
    QueuedMSG queued = MakeQueued(hwnd, message, wParam, 0);
    queued.releaseWParam = release;
    window->queue->Post(queued);
    return true;
}

bool InMessageFromOtherProcess() { return t_inForeignMessage; }

// Works only on the window's thread; an existing timer with the same id is killed and replaced,
// and the id is returned.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapseMs) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr || !window->queue->IsCurrentThread()) return 0;
    KillTimer(hwnd, id);
    Timer timer;
    // Fires every elapseMs milliseconds on the window's context, attached below; the Timer keeps
    // the reference this call returns.
    timer.source = g_timeout_source_new(elapseMs);
    g_source_set_callback(timer.source, &OnTimerFired, new TimerKey{hwnd, id},
                          [](void* key) { delete static_cast<TimerKey*>(key); });
    g_source_attach(timer.source, window->queue->Context());
    window->timers[id] = timer;
    return id;
}

bool KillTimer(HWND hwnd, std::uintptr_t id) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr || !window->queue->IsCurrentThread()) return false;
    const auto it = window->timers.find(id);
    if (it == window->timers.end()) return false;
    StopTimer(it->second);
    window->timers.erase(it);
    return true;
}

// Returns the visibility before the call; WM_SHOWWINDOW is sent when visibility changes and
// WM_SIZE when the minimized or maximized state does, sized from the current rect;
// SW_SHOWMAXIMIZED on a hidden 300 by 200 window sends WM_SHOWWINDOW 1, then WM_SIZE
// SIZE_MAXIMIZED with 300 and 200.
bool ShowWindow(HWND hwnd, int command) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return false;
    const bool wasVisible = window->visible;
    const bool wasMinimized = window->minimized;
    const bool wasMaximized = window->maximized;
    switch (command) {
    case SW_HIDE: window->visible = false; break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        // Minimizing leaves maximized as it was.
        window->visible = true;
        window->minimized = true;
        break;
    case SW_SHOWMAXIMIZED:
        window->visible = true;
        window->minimized = false;
        window->maximized = true;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        window->visible = true;
        window->minimized = false;
        window->maximized = false;
        break;
    // Any other command, SW_SHOW among them, only makes the window visible and keeps its minimized
    // and maximized state.
    default: window->visible = true; break;
    }
    if (window->visible != wasVisible) SendToWindow(window, WM_SHOWWINDOW, window->visible ? 1 : 0, 0, false);
    if (window->minimized != wasMinimized || window->maximized != wasMaximized) {
        // Minimized takes precedence: a maximized window that is minimized still has maximized set
        // and reports SIZE_MINIMIZED.
        const WPARAM kind = window->minimized ? SIZE_MINIMIZED : window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        const RECT& rect = window->rect;
        SendToWindow(window, WM_SIZE, kind, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top), false);
    }
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd) {
    return ReadWindow<bool>(hwnd, false, [](const Window& window) { return window.visible; });
}

bool IsIconic(HWND hwnd) {
    return ReadWindow<bool>(hwnd, false, [](const Window& window) { return window.minimized; });
}

bool IsZoomed(HWND hwnd) {
    return ReadWindow<bool>(hwnd, false, [](const Window& window) { return window.maximized; });
}

RECT GetWindowRect(HWND hwnd) {
    return ReadWindow<RECT>(hwnd, RECT{}, [](const Window& window) { return window.rect; });
}

// WM_MOVE goes out when the origin changes and WM_SIZE SIZE_RESTORED when the size does: moving
// {0,0,100,100} to (0, 0, 200, 100) sends only WM_SIZE with 200 and 100.
bool MoveWindow(HWND hwnd, int x, int y, int width, int height) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return false;
    const RECT before = window->rect;
    {
        std::lock_guard lock(TheCore().mutex);
        window->rect = RECT{x, y, x + width, y + height};
    }
    if (before.left != x || before.top != y) SendToWindow(window, WM_MOVE, 0, MAKELPARAM(x, y), false);
    if (before.right - before.left != width || before.bottom - before.top != height) {
        SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height), false);
    }
    return true;
}

// The title changes locally and a copy is republished; the result reports the registry update,
// while WM_SETTEXT is sent either way with a pointer valid only during that send.
bool SetWindowTextW(HWND hwnd, const std::wstring& text) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return false;
    WindowRecord record;
    {
        std::lock_guard lock(TheCore().mutex);
        window->record.title = text;
        record = window->record;
    }
    const bool published = WindowRegistry::Update(record);
    SendToWindow(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), false);
    return published;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return false;
    // Only HWND_TOP without SWP_NOZORDER raises the window; any other insertAfter leaves its
    // z-order as it was.
    if ((flags & SWP_NOZORDER) == 0 && insertAfter == HWND_TOP) {
        std::lock_guard lock(TheCore().mutex);
        window->zOrder = TheCore().nextZOrder++;
    }
    const RECT rect = GetWindowRect(hwnd);
    const int left = (flags & SWP_NOMOVE) != 0 ? rect.left : x;
    const int top = (flags & SWP_NOMOVE) != 0 ? rect.top : y;
    const int cx = (flags & SWP_NOSIZE) != 0 ? rect.right - rect.left : width;
    const int cy = (flags & SWP_NOSIZE) != 0 ? rect.bottom - rect.top : height;
    // MoveWindow is skipped only when both SWP_NOMOVE and SWP_NOSIZE are set; a flag that is set
    // keeps the current origin or size.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) MoveWindow(hwnd, left, top, cx, cy);
    WINDOWPOS position{hwnd, insertAfter, left, top, cx, cy, flags};
    // Sent whatever the flags, with the position and size the window now has.
    SendToWindow(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position), false);
    return true;
}

bool EnableWindow(HWND hwnd, bool enable) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return false;
    // Returns whether the window was disabled before; WM_ENABLE is sent only when the state
    // changes.
    const bool wasDisabled = !window->enabled;
    if (window->enabled != enable) {
        window->enabled = enable;
        SendToWindow(window, WM_ENABLE, enable ? 1 : 0, 0, false);
    }
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
    return ReadWindow<bool>(hwnd, false, [](const Window& window) { return window.enabled; });
}

// Sends WM_SETFOCUS with wParam 0 and returns 0 whether or not the window exists.
HWND SetFocus(HWND hwnd) {
    const std::shared_ptr<Window> window = FindWindowEntry(hwnd);
    if (window == nullptr) return 0;
    SendToWindow(window, WM_SETFOCUS, 0, 0, false);
    return 0;
}

std::uint64_t GetWindowZOrder(HWND hwnd) {
    return ReadWindow<std::uint64_t>(hwnd, 0, [](const Window& window) { return window.zOrder; });
}

std::wstring GetWindowTextW(HWND hwnd) {
    return ReadWindow<std::wstring>(hwnd, {}, [](const Window& window) { return window.record.title; });
}

std::wstring GetClassNameW(HWND hwnd) {
    return ReadWindow<std::wstring>(hwnd, {}, [](const Window& window) { return window.record.className; });
}

HWND GetParent(HWND hwnd) {
    return ReadWindow<HWND>(hwnd, 0, [](const Window& window) { return window.parent; });
}

void SetWindowUserData(HWND hwnd, void* data) {
    if (const std::shared_ptr<Window> window = FindWindowEntry(hwnd)) {
        std::lock_guard lock(TheCore().mutex);
        window->userData = data;
    }
}

void SetWindowNativeSurface(HWND hwnd, NativeChildSurface* surface) {
    if (const std::shared_ptr<Window> window = FindWindowEntry(hwnd)) {
        std::lock_guard lock(TheCore().mutex);
        window->nativeSurface = surface;
    }
}

NativeChildSurface* GetWindowNativeSurface(HWND hwnd) {
    return ReadWindow<NativeChildSurface*>(hwnd, nullptr, [](const Window& window) { return window.nativeSurface; });
}

void* GetWindowUserData(HWND hwnd) {
    return ReadWindow<void*>(hwnd, nullptr, [](const Window& window) { return window.userData; });
}

// Attaches SIGINT and SIGTERM sources to the calling thread's context, so the handler runs from
// that context's loop, inside GetMessageW, not in signal context; both sources share one heap copy
// of the handler, which no destroy notify frees.
void OnTerminationSignal(std::function<void()> handler) {
    GMainContext* context = ThreadQueue::Current()->Context();
    auto* shared = new std::function<void()>(std::move(handler));
    for (const int signal : {SIGINT, SIGTERM}) {
        GSource* source = g_unix_signal_source_new(signal);
        g_source_set_callback(
            source,
            [](void* data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                // Keeps the source, so later signals call the handler again.
                return G_SOURCE_CONTINUE;
            },
            shared, nullptr);
        g_source_attach(source, context);
        // The attached context keeps its own reference, so the source survives this unref.
        g_source_unref(source);
    }
}

}  // namespace platform
