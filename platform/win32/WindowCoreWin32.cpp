// The window core on user32: the system keeps the windows, their queues, timers and states.
// This layer only adds what the system lacks: procedures of the seam's calling convention,
// the creation record the seam defines, parameters that own memory, and the rule of who may
// be trusted with a pointer in a posted message.
#include "WindowCore.h"
#include "ModuleHandle.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr wchar_t kNativeSurfaceProperty[] = L"vk.NativeChildSurface";
// The slot of a window's extra bytes that holds its procedure.
constexpr int kProcSlot = 0;

std::mutex g_classesMutex;
std::map<std::wstring, WNDPROC> g_classes;

// Messages posted with a parameter that owns memory, until they are retrieved.
struct OwnedPost {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    void (*release)(WPARAM);
};
std::mutex g_ownedMutex;
std::vector<OwnedPost> g_ownedPosts;

thread_local bool t_inForeignMessage = false;
thread_local std::string t_lastWindowError;
thread_local std::function<void()> t_terminationHandler;

UINT TerminationMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"vk.TerminationRequested");
    return message;
}

WNDPROC ClassProc(HWND hwnd) {
    const std::wstring name = GetClassNameW(hwnd);
    const std::lock_guard lock(g_classesMutex);
    const auto found = g_classes.find(name);
    return found == g_classes.end() ? nullptr : found->second;
}

// Takes the record of an owned post off the list: the message has been retrieved.
void (*TakeOwnedPost(HWND hwnd, UINT message, WPARAM wParam))(WPARAM) {
    const std::lock_guard lock(g_ownedMutex);
    for (auto post = g_ownedPosts.begin(); post != g_ownedPosts.end(); ++post) {
        if (post->hwnd == hwnd && post->message == message && post->wParam == wParam) {
            void (*release)(WPARAM) = post->release;
            g_ownedPosts.erase(post);
            return release;
        }
    }
    return nullptr;
}

// A window that goes frees what its undelivered messages own.
void ReleaseOwnedPosts(HWND hwnd) {
    std::vector<OwnedPost> orphans;
    {
        const std::lock_guard lock(g_ownedMutex);
        std::erase_if(g_ownedPosts, [&](const OwnedPost& post) {
            if (post.hwnd != hwnd) return false;
            orphans.push_back(post);
            return true;
        });
    }
    for (const OwnedPost& post : orphans) post.release(post.wParam);
}

LRESULT CALLBACK Trampoline(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, kProcSlot));
    if (proc == nullptr) {
        proc = ClassProc(hwnd);
        ::SetWindowLongPtrW(hwnd, kProcSlot, reinterpret_cast<LONG_PTR>(proc));
    }
    // The seam's procedures know the messages its windows get; the system's own creation
    // step is the system's.
    if (proc == nullptr || message == WM_NCCREATE) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_CREATE) {
        const auto* system = reinterpret_cast<const ::CREATESTRUCTW*>(lParam);
        CREATESTRUCTW created;
        created.lpCreateParams = system->lpCreateParams;
        created.hwndParent = system->hwndParent;
        created.style = static_cast<std::uint32_t>(system->style);
        created.exStyle = system->dwExStyle;
        created.x = system->x;
        created.y = system->y;
        created.cx = system->cx;
        created.cy = system->cy;
        return proc(hwnd, message, wParam, reinterpret_cast<LPARAM>(&created));
    }
    if (message == WM_NCDESTROY) {
        ::RemovePropW(hwnd, kNativeSurfaceProperty);
        const LRESULT result = proc(hwnd, message, wParam, lParam);
        ReleaseOwnedPosts(hwnd);
        return result;
    }
    return proc(hwnd, message, wParam, lParam);
}

std::atomic<DWORD> g_terminationThread{0};

// Runs on a thread of the system's: the handler itself runs on the loop's thread.
BOOL WINAPI OnConsoleControl(DWORD) {
    return ::PostThreadMessageW(g_terminationThread.load(), TerminationMessage(), 0, 0);
}

}  // namespace

bool RegisterClassW(const std::wstring& className, WNDPROC windowProc) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &Trampoline;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className.c_str();
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    const std::lock_guard lock(g_classesMutex);
    g_classes[className] = windowProc;
    return true;
}

HWND CreateWindowExW(std::uint32_t exStyle, const std::wstring& className, const std::wstring& title,
                     std::uint32_t style, int x, int y, int width, int height, HWND parent, void* createParam) {
    const HWND hwnd = ::CreateWindowExW(exStyle, className.c_str(), title.c_str(), style, x, y, width, height, parent,
                                        nullptr, ThisModule(), createParam);
    t_lastWindowError = hwnd != nullptr ? std::string()
                                        : "CreateWindowExW failed with error " + std::to_string(::GetLastError());
    return hwnd;
}

std::string LastWindowError() { return t_lastWindowError; }

bool DestroyWindow(HWND hwnd) { return ::DestroyWindow(hwnd) != FALSE; }

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

int GetMessageW(QueuedMSG* message, HWND filter, UINT filterMin, UINT filterMax) {
    while (true) {
        MSG system{};
        const BOOL got = ::GetMessageW(&system, filter, filterMin, filterMax);
        if (got == -1) {
            // A filter window that is gone: nothing can ever arrive for it.
            system.message = WM_QUIT;
        }
        if (system.hwnd == nullptr && system.message != WM_NULL && system.message == TerminationMessage()) {
            if (t_terminationHandler) t_terminationHandler();
            continue;
        }
        static_cast<MSG&>(*message) = system;
        message->releaseWParam = got > 0 ? TakeOwnedPost(system.hwnd, system.message, system.wParam) : nullptr;
        // The system does not say who posted a message: only what this process posted
        // through PostOwnedMessageW is known to be its own.
        message->fromOtherProcess = got > 0 && message->releaseWParam == nullptr;
        return got > 0 ? 1 : 0;
    }
}

bool TranslateMessage(const QueuedMSG* message) { return ::TranslateMessage(message) != FALSE; }

LRESULT DispatchMessageW(const QueuedMSG* message) {
    if (message->hwnd != nullptr && !::IsWindow(message->hwnd)) {
        if (message->releaseWParam != nullptr) message->releaseWParam(message->wParam);
        return 0;
    }
    const bool outer = t_inForeignMessage;
    t_inForeignMessage = message->fromOtherProcess;
    const LRESULT result = ::DispatchMessageW(message);
    t_inForeignMessage = outer;
    return result;
}

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

void WakeModalLoop() { ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0); }

bool PostOwnedMessageW(HWND hwnd, UINT message, WPARAM wParam, void (*release)(WPARAM)) {
    {
        // Listed before it is posted: the receiver may take it at once.
        const std::lock_guard lock(g_ownedMutex);
        g_ownedPosts.push_back(OwnedPost{hwnd, message, wParam, release});
    }
    if (::PostMessageW(hwnd, message, wParam, 0)) return true;
    if (TakeOwnedPost(hwnd, message, wParam) != nullptr) release(wParam);
    return false;
}

bool InMessageFromOtherProcess() {
    // A message sent by another thread may come from another process.
    return t_inForeignMessage || (::InSendMessageEx(nullptr) & ISMEX_SEND) != 0;
}

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapseMs) { return ::SetTimer(hwnd, id, elapseMs, nullptr); }

bool KillTimer(HWND hwnd, std::uintptr_t id) { return ::KillTimer(hwnd, id) != FALSE; }

bool ShowWindow(HWND hwnd, int command) { return ::ShowWindow(hwnd, command) != FALSE; }
bool IsWindowVisible(HWND hwnd) { return ::IsWindowVisible(hwnd) != FALSE; }
bool IsIconic(HWND hwnd) { return ::IsIconic(hwnd) != FALSE; }
bool IsZoomed(HWND hwnd) { return ::IsZoomed(hwnd) != FALSE; }

RECT GetWindowRect(HWND hwnd) {
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height) {
    return ::MoveWindow(hwnd, x, y, width, height, TRUE) != FALSE;
}

bool SetWindowTextW(HWND hwnd, const std::wstring& text) { return ::SetWindowTextW(hwnd, text.c_str()) != FALSE; }

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return ::SetWindowPos(hwnd, insertAfter, x, y, width, height, flags) != FALSE;
}

bool EnableWindow(HWND hwnd, bool enable) { return ::EnableWindow(hwnd, enable ? TRUE : FALSE) != FALSE; }
bool IsWindowEnabled(HWND hwnd) { return ::IsWindowEnabled(hwnd) != FALSE; }
HWND SetFocus(HWND hwnd) { return ::SetFocus(hwnd); }

std::uint64_t GetWindowZOrder(HWND hwnd) {
    if (!::IsWindow(hwnd)) return 0;
    // The system lists windows from the top: the number of those below is the height.
    std::uint64_t below = 1;
    for (HWND next = ::GetWindow(hwnd, GW_HWNDNEXT); next != nullptr; next = ::GetWindow(next, GW_HWNDNEXT)) ++below;
    return below;
}

std::wstring GetWindowTextW(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring GetClassNameW(HWND hwnd) {
    wchar_t name[256] = {};
    return std::wstring(name, static_cast<std::size_t>(::GetClassNameW(hwnd, name, 256)));
}

// A child's parent, or a top-level window's owner, as the seam's windows know them.
HWND GetParent(HWND hwnd) {
    if ((::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0) return ::GetAncestor(hwnd, GA_PARENT);
    return ::GetWindow(hwnd, GW_OWNER);
}

void SetWindowUserData(HWND hwnd, void* data) { ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data)); }
void* GetWindowUserData(HWND hwnd) { return reinterpret_cast<void*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

void SetWindowNativeSurface(HWND hwnd, NativeChildSurface* surface) {
    if (surface == nullptr) {
        ::RemovePropW(hwnd, kNativeSurfaceProperty);
    } else {
        ::SetPropW(hwnd, kNativeSurfaceProperty, surface);
    }
}

NativeChildSurface* GetWindowNativeSurface(HWND hwnd) {
    return static_cast<NativeChildSurface*>(::GetPropW(hwnd, kNativeSurfaceProperty));
}

// A console's interrupt or close reaches the thread's loop as a message of its own; a GUI
// program ends with its session like any other.
void OnTerminationSignal(std::function<void()> handler) {
    t_terminationHandler = std::move(handler);
    g_terminationThread = ::GetCurrentThreadId();
    TerminationMessage();
    ::SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

}  // namespace platform
