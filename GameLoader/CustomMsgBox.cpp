/*
 * Runs the launcher's modal message box. ShowMsgBox creates the box, places it over the owner,
 * disables the owner and runs a modal loop until the box window is gone. The buttons post WM_CLOSE
 * to the box with a code in wParam, and HandleMessage stores that code as the result and
 * re-enables the owner. The close button, and OK when m_bCloseOwnerOnOk is set, also post WM_CLOSE
 * to the owner. ShowMsgBox then reads the stored result from the object and destroys the window if
 * it still exists.
 */
#include "CustomMsgBox.h"

#include "Logger.h"
#include "ModalShake.h"
#include "UILabel.h"
#include "display/DisplayBackend.h"

#include "Text.h"
#include "WindowCore.h"
#include "WindowMessaging.h"

#include <algorithm>
#include <memory>

namespace {

// These are the wParam values the buttons post. A WM_CLOSE from anywhere else stores whatever
// wParam it carried.
constexpr platform::WPARAM kClosedByOk = 1;
constexpr platform::WPARAM kClosedByCloseButton = 8;

// Centred over the owner (over the work area without one), then moved inside the work area
// of the owner's monitor where it would stick out.
void PlaceOverOwner(platform::HWND box, platform::HWND owner) {
    const platform::RECT rect = platform::GetWindowRect(box);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    uikit::UIRect work = uikit::Display().WorkArea();
    uikit::UIRect over = work;
    if (platform::IsWindow(owner)) {
        const platform::RECT ownerRect = platform::GetWindowRect(owner);
        over = uikit::UIRect{ownerRect.left, ownerRect.top, ownerRect.right, ownerRect.bottom};
        // Uses the work area of the monitor under the owner's centre, so a box over an owner on a
        // second monitor stays on that monitor.
        work = uikit::Display().WorkAreaAt(over.left + over.Width() / 2, over.top + over.Height() / 2);
    }
    int left = over.left + (over.Width() - width) / 2;
    int top = over.top + (over.Height() - height) / 2;
    // With a work area from 0 to 1920 and a 400-wide box, a left of -50 becomes 0 and a left of
    // 1700 becomes 1520.
    left = left < work.left ? work.left : std::min(left, work.right - width);
    top = top < work.top ? work.top : std::min(top, work.bottom - height);
    platform::MoveWindow(box, left, top, width, height);
}

}  // namespace

void CustomMsgBox::InitWindow() {
    m_pCloseButton = m_PaintManager.FindControlAs<uikit::CButtonUI>("btnClose");
    m_pOkButton = m_PaintManager.FindControlAs<uikit::CButtonUI>("btnOk");
}

platform::LRESULT CustomMsgBox::HandleMessage(platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam) {
    // A double click on the caption neither maximises nor restores the box.
    if (message == WM_NCLBUTTONDBLCLK) return 0;
    if (message == WM_CLOSE) {
        // The code of the close, and the owner gets its input back at once.
        m_nResult = static_cast<int>(wParam);
        const platform::HWND owner = platform::GetParent(GetHWND());
        platform::EnableWindow(owner, true);
        platform::SetFocus(owner);
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

void CustomMsgBox::OnClick(uikit::TNotifyUI& msg) {
    const platform::HWND owner = platform::GetParent(GetHWND());
    if (msg.pSender == m_pCloseButton) {
        // Posting rather than closing inline lets the click handler return before the box is torn
        // down.
        if (platform::IsWindow(GetHWND()))
            platform::PostMessageW(GetHWND(), WM_CLOSE, kClosedByCloseButton, 0);
        platform::PostMessageW(owner, WM_CLOSE, 0, 0);
    } else if (msg.pSender == m_pOkButton) {
        if (platform::IsWindow(GetHWND())) platform::PostMessageW(GetHWND(), WM_CLOSE, kClosedByOk, 0);
        if (m_bCloseOwnerOnOk) platform::PostMessageW(owner, WM_CLOSE, 0, 0);
    }
}

int ShowMsgBox(platform::HWND owner, const std::wstring& text) {
    auto box = std::make_unique<CustomMsgBox>();
    // Every box shown this way closes its owner on OK as well as on the close button.
    box->m_bCloseOwnerOnOk = true;
    const platform::HWND hwnd = box->Create(owner, L"CustomMsgBox", uikit::kSkinnedWindowStyle, 0);
    if (hwnd == 0) {
        LOG_WRITE(0, L"create message box false:" << platform::AnsiToWide(platform::LastWindowError()));
    } else {
        if (!text.empty()) {
            if (auto* line = box->PaintManager().FindControlAs<uikit::CLabelUI>("labelTip"))
                line->SetText(platform::WideToUtf8(text));
        }
        // Placed before it is shown, so the box first appears at its final position.
        PlaceOverOwner(hwnd, owner);
        const platform::HWND boxOwner = platform::GetParent(hwnd);
        platform::ShowWindow(hwnd, SW_SHOWNORMAL);
        // The owner is disabled only once the box is visible. The code after the loop re-enables
        // it again, which also covers a box that failed to be created.
        platform::EnableWindow(boxOwner, false);
        platform::SendMessageW(boxOwner, uikit::WM_REGISTER_MODAL, 0, platform::ParamFromHandle(hwnd));
        // Serves messages until the box window no longer exists.
        platform::RunModalLoop([hwnd] { return platform::IsWindow(hwnd); });
    }
    platform::EnableWindow(owner, true);
    platform::SetFocus(owner);
    // The box object is owned here and outlives its window, so this reads the stored code; it is 0
    // when creation failed.
    const int result = box->Result();
    // The box's own WM_CLOSE may already have destroyed it; the check avoids a second destroy.
    if (platform::IsWindow(hwnd)) platform::DestroyWindow(hwnd);
    return result;
}
