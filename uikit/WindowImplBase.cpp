/*
 * Runs the platform side of a skinned window. The static window procedure binds each platform
 * window to its WindowImplBase at WM_CREATE and routes later messages to HandleMessage. It counts
 * the handlers running, so OnFinalMessage waits until the outermost one has returned. OnCreate
 * builds the layout from the embedded skin package into the paint manager, creates the display
 * window and any shadow window, sizes the window to the layout and only then calls InitWindow.
 * Geometry messages keep the display window and the shadow in step with the platform window, and
 * mouse messages drive button hover, press and click through OnMouse. HitTest maps points in the
 * caption and resize bands to hit codes that start the desktop's move or resize.
 */
#include "WindowImplBase.h"

#include "SkinArchive.h"
#include "UILabel.h"
#include "ModalShake.h"
#include "UIPaint.h"

#include "Resources.h"
#include "Text.h"

#include <cstdlib>
#include <unordered_set>
#include <utility>

namespace uikit {
namespace {

// The resource type under which the zipped skin package is looked up, together with
// GetResourceID().
constexpr wchar_t kResourceType[] = L"ZIPRES";

// Controls under which a press in the caption band stays with the control.
bool KeepsClicksInCaption(const CControlUI& control) {
    // Built on the first call and matched on the exact GetClass() string. A control whose class
    // is, say, "Container" gives false, so HitTest answers HTCAPTION and a press there moves the
    // window.
    static const std::unordered_set<std::string_view> kinds = {"Button", "Option", "CheckBox", "Text",
                                                                "Slider", "Edit", "RichEdit", "ScrollBar"};
    return kinds.contains(control.GetClass());
}

}  // namespace

void RegisterShadowWindowClass() {
    // The static initialiser runs once per process, even if several calls come first at the same
    // time, so RegisterClassW is tried only once. The result is kept only to force that run.
    static const bool registered = platform::RegisterClassW(kShadowWindowClass, &platform::DefWindowProcW);
    (void)registered;
}

WindowImplBase::~WindowImplBase() = default;

// Passes `this` as the creation parameter, which WindowProc picks up at WM_CREATE. The zero size
// given here is replaced in OnCreate by the layout's size.
platform::HWND WindowImplBase::Create(platform::HWND parent, const std::wstring& title, std::uint32_t style,
                                      std::uint32_t exStyle) {
    // Registered once per class name; a second registration of the same name is refused.
    platform::RegisterClassW(GetWindowClassName(), &WindowImplBase::WindowProc);
    return platform::CreateWindowExW(exStyle, GetWindowClassName(), title, style, 0, 0, 0, 0, parent, this);
}

void WindowImplBase::CenterWindow() {
    const platform::RECT rect = platform::GetWindowRect(m_hWnd);
    const UIRect work = Display().WorkArea();
    const int width = rect.right - rect.left;
    // Example: a 400x300 window on the work area {0,0,1920,1040} moves to (760,370). An odd
    // remainder is rounded toward zero by the integer division.
    const int height = rect.bottom - rect.top;
    platform::MoveWindow(m_hWnd, work.left + (work.Width() - width) / 2, work.top + (work.Height() - height) / 2, width,
                         height);
}

platform::LRESULT WindowImplBase::WindowProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam) {
    // Before WM_CREATE the user-data slot is empty, so self is null and those early messages get
    // default handling.
    auto* self = static_cast<WindowImplBase*>(platform::GetWindowUserData(hwnd));
    if (message == WM_CREATE) {
        // At WM_CREATE the object comes from lpCreateParams, the `this` given to CreateWindowExW.
        // It is stored in the window so that later messages find it.
        self = static_cast<WindowImplBase*>(reinterpret_cast<const platform::CREATESTRUCTW*>(lParam)->lpCreateParams);
        platform::SetWindowUserData(hwnd, self);
        self->m_hWnd = hwnd;
        self->OnCreate();
        return 0;
    }
    if (self == nullptr) return platform::DefWindowProcW(hwnd, message, wParam, lParam);
    // WM_NCDESTROY is the window's last message. The slot is cleared first, so nothing after it
    // reaches the object, and the display window and handles are let go.
    if (message == WM_NCDESTROY) {
        platform::SetWindowUserData(hwnd, nullptr);
        self->m_pDisplay.reset();
        self->m_hWnd = 0;
        self->m_hShadow = 0;
        // A handler of this object still on the stack (one that waits in a nested loop, or
        // the WM_CLOSE that destroys the window) goes on with `this`: the object is let go
        // only once the outermost of them has returned.
        if (self->m_nHandlersRunning > 0) {
            // Deferred: the handler that brings the count back to 0 calls OnFinalMessage with this
            // handle.
            self->m_hFinalWnd = hwnd;
            return 0;
        }
        self->OnFinalMessage(hwnd);
        return 0;
    }
    // Counts nesting. A handler that runs a modal loop or sends WM_CLOSE re-enters here and raises
    // the count to 2 or more, and only the return that brings it back to 0 delivers a deferred
    // final message.
    ++self->m_nHandlersRunning;
    const platform::LRESULT result = self->HandleMessage(message, wParam, lParam);
    if (--self->m_nHandlersRunning == 0 && self->m_hFinalWnd != platform::HWND{}) {
        const platform::HWND destroyed = std::exchange(self->m_hFinalWnd, platform::HWND{});
        self->OnFinalMessage(destroyed);  // may delete the object: nothing of it is touched after
    }
    return result;
}

void WindowImplBase::OnCreate() {
    // The display window and paint window are set before the layout is built. The invalidate
    // handler checks m_pDisplay because WM_NCDESTROY resets it.
    m_pDisplay = Display().CreateDisplayWindow(m_hWnd, *this);
    m_PaintManager.SetPaintWindow(m_hWnd);
    platform::AddMessageFilter(this);
    m_PaintManager.AddNotifier(this);
    m_PaintManager.SetInvalidateHandler([this](const UIRect& rect) {
        if (m_pDisplay) m_pDisplay->Invalidate(rect);
    });
    // Archive entries are looked up by a UTF-8 name, so the wide skin file name is converted
    // first.
    const std::string layoutName = platform::WideToUtf8(GetSkinFile());
    std::string error;
    std::unique_ptr<CControlUI> root;
    if (GetResourceType() != UILIB_RESOURCETYPE::UILIB_ZIPRESOURCE) {
        // Only the embedded package is built in: a window that asks for loose files, an
        // archive on disk or an "xml" resource is told its layout cannot be read, as a disk
        // kind's missing file would, rather than left empty.
        error = "Error opening file";
    } else {
        const std::optional<platform::ResourceBytes> package = platform::FindResource(kResourceType, GetResourceID());
        // Without the package the window stays empty and is not initialised.
        if (!package || package->size == 0) return;
        CSkinArchive& archive = CSkinArchive::Current();
        std::string markup;
        // The entry read is capped at kMaxLayoutBytes. A failed open, read or build leaves root
        // null, and the read and the build are given `error` to fill in.
        if (archive.OpenMemory(package->data, package->size) && archive.ReadEntry(layoutName, kMaxLayoutBytes, markup, error)) {
            root = CDialogBuilder().Create(markup, m_PaintManager, this, error);
        }
    }
    // Every failure path shows the box, with the layout name as its caption, and then ends the
    // process with exit code 1. The window is never left running with no layout.
    if (root == nullptr) {
        Display().ShowErrorBox(kLayoutLoadFailedText, layoutName);
        std::exit(1);
    }
    // From here the paint manager owns the root of the control tree.
    m_PaintManager.AttachDialog(std::move(root));
    const UIRect corners = ShadowCorners();
    // All-zero corners mean the skin has no shadow. m_hShadow then stays 0, which SyncShadow
    // treats as no shadow.
    if (corners != UIRect{}) {
        // An owned popup that the platform destroys together with this window.
        RegisterShadowWindowClass();
        m_hShadow = platform::CreateWindowExW(0, kShadowWindowClass, L"", 0, 0, 0, 0, 0, m_hWnd, nullptr);
    }
    const platform::RECT rect = platform::GetWindowRect(m_hWnd);
    const UISize size = m_PaintManager.Window().size;
    // The window keeps its position but takes the size from the layout's window attributes, since
    // it was created at 0x0.
    platform::MoveWindow(m_hWnd, rect.left, rect.top, size.cx, size.cy);
    SyncDisplayRect();
    // InitWindow runs last, so a subclass finds its controls built and the window sized and
    // placed.
    InitWindow();
}

void WindowImplBase::SyncDisplayRect() {
    const platform::RECT rect = platform::GetWindowRect(m_hWnd);
    // While the window follows the desktop, the display already has this rectangle, so it is not
    // told again. The shadow is still moved.
    if (m_pDisplay && !m_bFollowingDesktop) m_pDisplay->SetRect(UIRect{rect.left, rect.top, rect.right, rect.bottom});
    SyncShadow();
}

// The window's rectangle is where the desktop put it, so centring, GetWindowRect and a box
// placed over the window use the real place.
void WindowImplBase::OnDesktopMoved(int x, int y) {
    const platform::RECT rect = platform::GetWindowRect(m_hWnd);
    // Nothing happens when the desktop's corner equals the one the window already has.
    if (m_hWnd == 0 || (rect.left == x && rect.top == y)) return;
    // The flag brackets MoveWindow, so the WM_MOVE that MoveWindow raises reaches SyncDisplayRect
    // without sending the rectangle back to the display.
    m_bFollowingDesktop = true;
    platform::MoveWindow(m_hWnd, x, y, rect.right - rect.left, rect.bottom - rect.top);
    m_bFollowingDesktop = false;
}

// The shadow covers the window grown by its corners, and shows only while the window is
// shown, neither minimised nor maximised.
void WindowImplBase::SyncShadow(std::optional<bool> windowVisible) {
    // Returns when there is no shadow window or it has already been destroyed.
    if (m_hShadow == 0 || !platform::IsWindow(m_hShadow)) return;
    const bool shown =
        windowVisible.value_or(platform::IsWindowVisible(m_hWnd)) && !platform::IsIconic(m_hWnd) && !platform::IsZoomed(m_hWnd);
    if (m_pDisplay) m_pDisplay->SetShadowVisible(shown);
    const platform::RECT rect = platform::GetWindowRect(m_hWnd);
    const UIRect corners = ShadowCorners();
    // Example: a window at (100,100)-(500,400) with corners {10,10,10,10} puts the shadow at
    // (90,90) with a size of 420x320.
    platform::MoveWindow(m_hShadow, rect.left - corners.left, rect.top - corners.top,
                         rect.right - rect.left + corners.left + corners.right,
                         rect.bottom - rect.top + corners.top + corners.bottom);
    // ShowWindow is called only on a change. SW_SHOWNA shows the shadow without activating it, so
    // focus stays with the window.
    if (shown != platform::IsWindowVisible(m_hShadow)) platform::ShowWindow(m_hShadow, shown ? SW_SHOWNA : SW_HIDE);
}

platform::LRESULT WindowImplBase::HitTest(int x, int y) const {
    const platform::RECT outer = platform::GetWindowRect(m_hWnd);
    // Coordinates are relative to the window's outer top-left corner.
    const UIRect client{0, 0, outer.right - outer.left, outer.bottom - outer.top};
    const WindowAttributes& window = m_PaintManager.Window();
    // Resize bands are tested only while not maximised, with the corners first. Example: sizebox
    // {4,4,4,4} on a 400x300 window gives HTTOPLEFT at (2,2) and HTRIGHT at (397,150).
    if (!platform::IsZoomed(m_hWnd)) {
        const UIRect& box = window.sizebox;
        if (y < client.top + box.top) {
            if (x < client.left + box.left) return HTTOPLEFT;
            if (x >= client.right - box.right) return HTTOPRIGHT;
            return HTTOP;
        }
        if (y >= client.bottom - box.bottom) {
            if (x < client.left + box.left) return HTBOTTOMLEFT;
            if (x >= client.right - box.right) return HTBOTTOMRIGHT;
            return HTBOTTOM;
        }
        if (x < client.left + box.left) return HTLEFT;
        if (x >= client.right - box.right) return HTRIGHT;
    }
    const UIRect& caption = window.caption;
    // The band's fourth value is its bottom line, measured from the top.
    if (x >= client.left + caption.left && x < client.right - caption.right && y >= caption.top && y < caption.bottom) {
        // A point over no control, or a window with no root, stays HTCLIENT.
        CControlUI* control = m_PaintManager.GetRoot() != nullptr ? m_PaintManager.GetRoot()->FindControlAt(x, y) : nullptr;
        if (control != nullptr && !KeepsClicksInCaption(*control)) return HTCAPTION;
    }
    return HTCLIENT;
}

void WindowImplBase::OnMouse(platform::UINT message, int x, int y) {
    CControlUI* root = m_PaintManager.GetRoot();
    // Only buttons take hover and press state. m_pHot and m_pPushed point into the paint manager's
    // tree and are cleared at WM_DESTROY.
    auto* button = root != nullptr ? dynamic_cast<CButtonUI*>(root->FindControlAt(x, y)) : nullptr;
    if (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE) {
        // Leaving the window counts as hovering over nothing, so the hot button goes back to
        // Normal.
        if (message == WM_MOUSELEAVE) button = nullptr;
        if (m_pPushed != nullptr) return;  // the pressed button keeps its state until release
        if (m_pHot != nullptr && m_pHot != button) m_pHot->SetState(CButtonUI::State::Normal);
        m_pHot = button;
        if (m_pHot != nullptr) m_pHot->SetState(CButtonUI::State::Hot);
    } else if (message == WM_LBUTTONDOWN) {
        if (button != nullptr) {
            m_pPushed = button;
            button->SetState(CButtonUI::State::Pushed);
        } else if (const platform::LRESULT hit = HitTest(x, y); hit != HTCLIENT && m_pDisplay) {
            m_pDisplay->BeginDrag(hit);
        }
    } else if (message == WM_LBUTTONUP && m_pPushed != nullptr) {
        // A click is sent only when the release is over the button that was pressed. A release
        // elsewhere cancels it and leaves that button Normal.
        CButtonUI* pressed = m_pPushed;
        m_pPushed = nullptr;
        m_pHot = button;
        pressed->SetState(button == pressed ? CButtonUI::State::Hot : CButtonUI::State::Normal);
        if (button == pressed) m_PaintManager.SendNotify(pressed, "click");
    }
}

platform::LRESULT WindowImplBase::HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // A minimised window keeps its last layout, so no layout is done for the size that
        // minimising reports.
        if (wParam != SIZE_MINIMIZED) {
            m_PaintManager.Layout(UISize{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        // Minimised to the taskbar; the shadow disappears meanwhile.
        if (m_pDisplay) m_pDisplay->SetMinimized(wParam == SIZE_MINIMIZED);
        SyncDisplayRect();
        return 0;
    case WM_MOVE:
        SyncDisplayRect();
        return 0;
    case WM_SHOWWINDOW:
        if (m_pDisplay) m_pDisplay->SetVisible(wParam != 0);
        // WM_SHOWWINDOW arrives before the visibility changes, so the new state is taken from
        // wParam rather than read back.
        SyncShadow(wParam != 0);
        return 0;
    case WM_SETTEXT:
        if (m_pDisplay && lParam != 0) m_pDisplay->SetTitle(reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    case WM_SETICON:
        if (const std::optional<platform::ResourceBytes> image = platform::IconImage(platform::HandleFromParam<platform::HICON>(lParam));
            image && m_pDisplay) {
            m_pDisplay->SetIcon(image->data, image->size);
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const platform::WINDOWPOS*>(lParam);
        // Only a change that moves the window to the top of the z-order raises and activates it on
        // the desktop. Changes that carry SWP_NOZORDER do not.
        if (position != nullptr && (position->flags & SWP_NOZORDER) == 0 &&
            position->hwndInsertAfter == HWND_TOP && m_pDisplay) {
            m_pDisplay->RaiseAndActivate();
        }
        return 0;
    }
    case WM_NCHITTEST: {
        // The point is on the screen; the window is frameless, so its client area starts at its
        // outer corner.
        m_PaintManager.EnsureLayout();
        const platform::RECT outer = platform::GetWindowRect(m_hWnd);
        // The layout is made current first, so FindControlAt in HitTest sees the controls where
        // they are now.
        return HitTest(GET_X_LPARAM(lParam) - outer.left, GET_Y_LPARAM(lParam) - outer.top);
    }
    case WM_ENABLE:
        if (m_pDisplay) m_pDisplay->SetEnabled(wParam != 0);
        return 0;
    case WM_SETFOCUS:
        if (m_pDisplay) m_pDisplay->RaiseAndActivate();
        return 0;
    case WM_REGISTER_MODAL:
        RegisterModalWindow(platform::HandleFromParam<platform::HWND>(lParam));
        return 0;
    case WM_SHAKE_MODAL:
        StartShake(m_hWnd);
        return 0;
    case WM_TIMER:
        // Other timers fall through to default handling.
        if (wParam != kShakeTimer) break;
        OnShakeTick(m_hWnd);
        return 0;
    case WM_SETCURSOR:
        // The high word of lParam carries the mouse message that raised WM_SETCURSOR, and only a
        // press reaches OnDisabledOwnerClicked. Every WM_SETCURSOR is answered 0.
        if (static_cast<platform::UINT>((lParam >> 16) & 0xFFFF) == WM_LBUTTONDOWN) OnDisabledOwnerClicked(m_hWnd);
        return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // A disabled window takes no input; a press on it is the click a modal box answers.
        if (!platform::IsWindowEnabled(m_hWnd)) {
            if (message == WM_LBUTTONDOWN) {
                // The press is sent again as WM_SETCURSOR with HTCLIENT and WM_LBUTTONDOWN packed
                // into lParam, the form the WM_SETCURSOR case decodes.
                platform::SendMessageW(m_hWnd, WM_SETCURSOR, static_cast<platform::WPARAM>(platform::ParamFromHandle(m_hWnd)),
                                       MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
            }
            return 0;
        }
        m_PaintManager.EnsureLayout();
        OnMouse(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_SYSCOMMAND: {
        bool handled = true;
        // OnSysCommand clears `handled` for commands it does not know, and those go on to
        // DefWindowProcW.
        const platform::LRESULT result = OnSysCommand(message, wParam, lParam, handled);
        if (handled) return result;
        break;
    }
    case WM_DESTROY:
        // Unhooked at WM_DESTROY, before WM_NCDESTROY, so the filter and the notifier stop calling
        // into the object while its window is going.
        platform::RemoveMessageFilter(this);
        m_PaintManager.RemoveNotifier(this);
        m_pHot = nullptr;
        m_pPushed = nullptr;
        return 0;
    default: {
        bool handled = false;
        // Subclass messages. Whatever they leave unhandled, and every case above that breaks, goes
        // to DefWindowProcW.
        const platform::LRESULT result = HandleCustomMessage(message, wParam, lParam, handled);
        if (handled) return result;
    }
    }
    return platform::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

platform::LRESULT WindowImplBase::HandleCustomMessage(platform::UINT, platform::WPARAM, platform::LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

platform::LRESULT WindowImplBase::OnSysCommand(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                                               bool& bHandled) {
    bHandled = true;
    // The system uses the low four bits of the command, so they are masked off before matching.
    switch (wParam & 0xFFF0) {
    // Close becomes WM_CLOSE and its result is returned, so the window's own close handling
    // decides.
    case SC_CLOSE: return platform::SendMessageW(m_hWnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: platform::ShowWindow(m_hWnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: platform::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: platform::ShowWindow(m_hWnd, SW_RESTORE); return 0;
    case SC_MOVE:
        // SC_MOVE with HTCAPTION in its low bits: the desktop's move follows the pointer.
        if (m_pDisplay) m_pDisplay->BeginDrag(HTCAPTION);
        return 0;
    default: bHandled = false; return 0;
    }
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    // Only click notifications are passed on; every other kind is ignored.
    if (msg.sType == "click") OnClick(msg);
}

// Paints from the same process-wide archive that OnCreate opened the package in.
void WindowImplBase::PaintClient(IPainter& painter) { PaintWindow(painter, m_PaintManager, CSkinArchive::Current()); }

UIRect WindowImplBase::ShadowCorners() const { return uikit::ShadowCorners(m_PaintManager); }

void WindowImplBase::PaintShadow(IPainter& painter, const UIRect& shadowRect) {
    uikit::PaintShadow(painter, m_PaintManager, CSkinArchive::Current(), shadowRect);
}

}  // namespace uikit
