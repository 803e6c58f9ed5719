#include "DialogFrame.h"

#include "WindowCore.h"

#include <windows.h>

namespace {

// Marks the dialogs' own windows, which a modal dialog never takes as its owner.
constexpr wchar_t kFrameProperty[] = L"vornakel-dialog-frame";

// What the dialog's template gives a dialog: a popup with a caption, the system menu and a
// modal frame, on the face colour of dialogs.
constexpr LONG_PTR kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr LONG_PTR kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// The browser control's identifier in the dialog, by which a host finds it (GetDlgItem).
constexpr LONG_PTR kBrowserControlId = 1006;

struct OwnerSearch {
    HWND found = nullptr;
};

BOOL CALLBACK TakeFirstShownWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<OwnerSearch*>(data);
    if (::IsWindowVisible(window) && ::GetPropW(window, kFrameProperty) == nullptr && ::GetWindow(window, GW_OWNER) == nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The host's window a modal dialog belongs to: the thread's active window, else the first of
// its shown windows that is not a dialog of ours.
HWND HostWindow() {
    const HWND active = ::GetActiveWindow();
    if (active != nullptr && ::GetPropW(active, kFrameProperty) == nullptr) return active;
    OwnerSearch search;
    ::EnumThreadWindows(::GetCurrentThreadId(), &TakeFirstShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Win32DialogFrame final : public DialogFrame, private platform::MessageFilter {
public:
    explicit Win32DialogFrame(HWND hwnd) : m_hwnd(hwnd) {
        ::SetPropW(m_hwnd, kFrameProperty, m_hwnd);
        ::SetWindowLongPtrW(m_hwnd, GWL_STYLE, kDialogStyle);
        ::SetWindowLongPtrW(m_hwnd, GWL_EXSTYLE, kDialogExStyle);
        ::SetClassLongPtrW(m_hwnd, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_BTNFACE + 1));
        ::SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        platform::AddMessageFilter(this);
    }

    ~Win32DialogFrame() override {
        EndModal();
        platform::RemoveMessageFilter(this);
        ::RemovePropW(m_hwnd, kFrameProperty);
    }

    int CaptionHeight() override { return ::GetSystemMetrics(SM_CYCAPTION); }

    int ScreenDpi() override {
        const HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        return dpi;
    }

    // Centred on the desktop window, as a dialog without a parent is.
    void ShowCentred(int outerWidth, int outerHeight) override {
        RECT desktop{};
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        const int x = desktop.left + (desktop.right - desktop.left - outerWidth) / 2;
        const int y = desktop.top + (desktop.bottom - desktop.top - outerHeight) / 2;
        ::SetWindowPos(m_hwnd, nullptr, x, y, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        // The dialog's one child is its browser control, made before it is shown.
        if (const HWND control = ::GetWindow(m_hwnd, GW_CHILD)) ::SetWindowLongPtrW(control, GWLP_ID, kBrowserControlId);
        ::ShowWindow(m_hwnd, SW_SHOWNORMAL);
    }

    void Hide() override { ::ShowWindow(m_hwnd, SW_HIDE); }

    void SetTitle(const std::wstring& title) override { ::SetWindowTextW(m_hwnd, title.c_str()); }

    void BeginModal() override {
        m_owner = HostWindow();
        if (m_owner == nullptr) return;
        ::SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_owner));
        ::EnableWindow(m_owner, FALSE);
    }

    // The owner takes its input back before the dialog hides, so it is what becomes active.
    void EndModal() override {
        if (m_owner == nullptr) return;
        if (::IsWindow(m_owner)) ::EnableWindow(m_owner, TRUE);
        m_owner = nullptr;
    }

private:
    // Escape and Enter end the dialog (cancel and OK) wherever in it the focus is, in every
    // loop that offers its messages to the thread's filters.
    bool PreTranslateMessage(const platform::QueuedMSG& message) override {
        if (message.message != WM_KEYDOWN || (message.wParam != VK_ESCAPE && message.wParam != VK_RETURN)) return false;
        if (message.hwnd != m_hwnd && !::IsChild(m_hwnd, message.hwnd)) return false;
        ::PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
        return true;
    }

    HWND m_hwnd;
    HWND m_owner = nullptr;
};

}  // namespace

std::unique_ptr<DialogFrame> DialogFrame::Create(platform::HWND hwnd) {
    if (!::IsWindow(hwnd)) return nullptr;
    return std::make_unique<Win32DialogFrame>(hwnd);
}
