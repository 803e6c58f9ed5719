/*
 * Keeps a map from window handles to display windows, so the back end can answer by handle for
 * displayed state, close requests, captures and desktop origin. Each display window holds a
 * pointer back to its back end. Whichever of the two is destroyed first unhooks the other: a
 * window removes its entry, and a back end clears the windows' pointers. The shared helpers draw
 * the client area and the shadow through the IDisplayClient.
 */
#include "DisplayBackend.h"

#include "UIPaint.h"

#include "WindowCore.h"
#include "WindowMessaging.h"

namespace uikit {

DisplayWindowBase::~DisplayWindowBase() {
    if (m_pDisplay == nullptr) return;
    const auto it = m_pDisplay->m_windows.find(m_hwnd);
    // The entry is erased only if it still points to this window, since a later display window for
    // the same handle may have replaced it.
    if (it != m_pDisplay->m_windows.end() && it->second == this) m_pDisplay->m_windows.erase(it);
}

void DisplayWindowBase::DesktopClose() {
    // Posted, so the window handles the close later from its queue rather than inside this call.
    if (TakesInput_impl()) platform::PostMessageW(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DisplayWindowBase::PaintShadow(IPainter& painter, const UIRect& shadowRect) {
    painter.Clear();
    m_client.PaintShadow(painter, shadowRect);
}

Bitmap DisplayWindowBase::ClientImage(int width, int height) {
    Bitmap image(width, height);
    m_client.PaintClient(*CreateBitmapPainter(image));
    return image;
}

Bitmap DisplayWindowBase::ImageWithShadow(int width, int height) {
    return PaintWithShadow(
        UISize{width, height}, m_client.ShadowCorners(),
        [&](IPainter& painter, const UIRect& shadowRect) { PaintShadow(painter, shadowRect); },
        [&](IPainter& painter) { m_client.PaintClient(painter); });
}

IDisplayBackend::~IDisplayBackend() {
    // Windows that outlive their display no longer tell it that they go.
    for (auto& [hwnd, window] : m_windows) window->m_pDisplay = nullptr;
}

std::unique_ptr<IDisplayWindow> IDisplayBackend::CreateDisplayWindow(platform::HWND hwnd, IDisplayClient& client) {
    std::unique_ptr<DisplayWindowBase> window = CreateDisplayWindow_impl(hwnd, client);
    if (window != nullptr) {
        window->m_pDisplay = this;
        // A second display window for the same handle replaces the first one in the map.
        m_windows[hwnd] = window.get();
    }
    return window;
}

DisplayWindowBase* IDisplayBackend::FindDisplayWindow(platform::HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second;
}

std::optional<DisplayedWindow> IDisplayBackend::Displayed(platform::HWND hwnd) {
    DisplayWindowBase* window = FindDisplayWindow(hwnd);
    return window != nullptr ? std::optional(window->Displayed()) : std::nullopt;
}

void IDisplayBackend::RequestClose(platform::HWND hwnd) {
    if (DisplayWindowBase* window = FindDisplayWindow(hwnd)) window->DesktopClose();
}

std::optional<Bitmap> IDisplayBackend::CaptureClient(platform::HWND hwnd) {
    DisplayWindowBase* window = FindDisplayWindow(hwnd);
    return window != nullptr ? window->CaptureClient() : std::nullopt;
}

std::optional<UISize> IDisplayBackend::DesktopOrigin(platform::HWND hwnd) {
    DisplayWindowBase* window = FindDisplayWindow(hwnd);
    return window != nullptr ? window->DesktopOrigin() : std::nullopt;
}

}  // namespace uikit
