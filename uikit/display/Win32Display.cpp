/*
 * Implements the user32 desktop. Win32Display makes one Win32DisplayWindow per platform window.
 * Its constructor restyles the window frameless and subclasses it, so WM_PAINT renders the
 * client's skin into a Bitmap and blits it through a DIB section. Most setters do nothing, because
 * the core acts on the system window directly, and the state queries read everything back from
 * user32. The shadow window is found on the first SetShadowVisible call by searching the thread's
 * windows, then turned into a layered, click-through window that is repainted with per-pixel alpha
 * whenever it is resized or shown. TopDownInfo and DibSurface carry Bitmap's top-down
 * premultiplied pixels into GDI.
 */
#include "Win32Display.h"

#include "WindowImplBase.h"

#include "Text.h"
#include "WindowMessaging.h"

#include <commctrl.h>

#include <cstring>
#include <map>

namespace uikit {
namespace {

// The same id, paired with each callback, is what lets RemoveWindowSubclass take off exactly the
// subclass that was installed.
constexpr UINT_PTR kSubclassId = 0x766B;  // one subclass of ours per window
// A skinned window has no frame of the system's: the skin draws all of it, and the window
// manager of a desktop under Wine leaves it undecorated.
constexpr LONG kFramelessStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

// A 32-bit device-independent bitmap of the size, rows from the top, as Bitmap holds them.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height asks GDI for rows from the top, matching Bitmap; a positive one would give
    // the image upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A top-down 32-bit DIB section holding a bitmap's pixels, selected into a memory DC.
class DibSurface {
public:
    // If the DIB section cannot be created, nothing is selected and IsValid stays false, so
    // callers skip the blit.
    explicit DibSurface(const Bitmap& image) : m_dc(::CreateCompatibleDC(nullptr)) {
        const BITMAPINFO info = TopDownInfo(image.width, image.height);
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_bitmap != nullptr && bits != nullptr) {
            // The copy is width*height*4 bytes, the same size as the section, because the section
            // was sized from this image.
            std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
            m_previous = ::SelectObject(m_dc, m_bitmap);
        }
    }
    ~DibSurface() {
        // The original object is selected back first, because a bitmap still selected into a DC
        // cannot be deleted.
        if (m_previous != nullptr) ::SelectObject(m_dc, m_previous);
        if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;
    // m_previous is set only after the pixels are copied and selected, so a valid surface always
    // holds the image.
    bool IsValid() const { return m_previous != nullptr; }
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

UIRect ToUIRect(const RECT& rect) { return UIRect{rect.left, rect.top, rect.right, rect.bottom}; }

class Win32DisplayWindow final : public DisplayWindowBase {
public:
    Win32DisplayWindow(HWND hwnd, IDisplayClient& client) : DisplayWindowBase(hwnd, client), m_hwnd(hwnd) {
        // Only WS_VISIBLE survives from the old style, so a shown window stays shown;
        // SWP_FRAMECHANGED makes the system recompute the non-client area for the new style.
        const LONG visible = ::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE;
        ::SetWindowLongW(hwnd, GWL_STYLE, kFramelessStyle | visible);
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ::SetWindowSubclass(hwnd, &Win32DisplayWindow::WindowSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    // The subclasses hold this as their data pointer, so they must come off here or later messages
    // would reach a destroyed object.
    ~Win32DisplayWindow() override {
        ::RemoveWindowSubclass(m_hwnd, &Win32DisplayWindow::WindowSubclass, kSubclassId);
        // The shadow subclass exists only if AdoptShadow found a shadow window.
        if (m_hShadow != nullptr) ::RemoveWindowSubclass(m_hShadow, &Win32DisplayWindow::ShadowSubclass, kSubclassId);
    }

    // The window itself is the system's: the core has shown, moved, titled and enabled it.
    void SetVisible(bool) override {}
    void SetMinimized(bool) override {}
    void SetRect(const UIRect&) override {}
    void SetTitle(const std::wstring&) override {}
    void SetIcon(const void*, std::size_t) override {}
    void SetEnabled(bool) override {}

    // The framework shows, hides and moves its shadow window; its pixels are drawn here.
    void SetShadowVisible(bool) override { AdoptShadow(); }

    // FALSE asks for no erase, and WM_ERASEBKGND is answered with 1 anyway, so the painted skin
    // does not flicker through a background fill.
    void Invalidate(const UIRect& rect) override {
        const RECT dirty{rect.left, rect.top, rect.right, rect.bottom};
        ::InvalidateRect(m_hwnd, &dirty, FALSE);
    }

    // Releasing capture and sending WM_NCLBUTTONDOWN with a hit-test code at the screen cursor
    // position makes the system run its own move or size loop, as if that part of a frame had been
    // pressed.
    void BeginDrag(platform::LRESULT hitCode) override {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ReleaseCapture();
        ::SendMessageW(m_hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hitCode), MAKELPARAM(cursor.x, cursor.y));
    }

    void RaiseAndActivate() override {
        // A hidden window is never brought to the front.
        if (::IsWindowVisible(m_hwnd)) ::SetForegroundWindow(m_hwnd);
    }

protected:
    bool TakesInput_impl() const override { return ::IsWindowEnabled(m_hwnd) != FALSE; }

    DisplayedWindow Displayed_impl() override {
        DisplayedWindow shown;
        shown.minimized = ::IsIconic(m_hwnd) != FALSE;
        // IsWindowVisible stays true for an iconic window, so the minimised check is what keeps a
        // minimised window from counting as shown.
        shown.shown = ::IsWindowVisible(m_hwnd) && !shown.minimized;
        shown.enabled = ::IsWindowEnabled(m_hwnd) != FALSE;
        shown.active = shown.shown && ::GetForegroundWindow() == m_hwnd;
        shown.title = platform::GetWindowTextW(m_hwnd);
        // Either the big or the small icon counts.
        shown.hasIcon =
            ::SendMessageW(m_hwnd, WM_GETICON, ICON_BIG, 0) != 0 || ::SendMessageW(m_hwnd, WM_GETICON, ICON_SMALL, 0) != 0;
        return shown;
    }

    // The window's outer top-left corner in screen coordinates; nullopt while hidden.
    std::optional<UISize> DesktopOrigin_impl() override {
        RECT rect{};
        if (!::IsWindowVisible(m_hwnd) || !::GetWindowRect(m_hwnd, &rect)) return std::nullopt;
        return UISize{rect.left, rect.top};
    }

    // Copies what the client area shows through a compatible bitmap, then GetDIBits converts it
    // into Bitmap's top-down 32-bit layout; nullopt when hidden or when either copy fails.
    std::optional<Bitmap> CaptureClient_impl() override {
        RECT client{};
        if (!::IsWindowVisible(m_hwnd) || !::GetClientRect(m_hwnd, &client)) return std::nullopt;
        Bitmap image(client.right, client.bottom);
        BITMAPINFO info = TopDownInfo(image.width, image.height);
        const HDC window = ::GetDC(m_hwnd);
        const HDC memory = ::CreateCompatibleDC(window);
        const HBITMAP bitmap = ::CreateCompatibleBitmap(window, image.width, image.height);
        const HGDIOBJ previous = ::SelectObject(memory, bitmap);
        const bool copied = ::BitBlt(memory, 0, 0, image.width, image.height, window, 0, 0, SRCCOPY) &&
                            ::GetDIBits(memory, bitmap, 0, image.height, image.pixels.data(), &info, DIB_RGB_COLORS) != 0;
        ::SelectObject(memory, previous);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(m_hwnd, window);
        if (!copied) return std::nullopt;
        // Setting the top byte to 255 makes every pixel a valid opaque premultiplied value in
        // Bitmap's format.
        for (std::uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;  // a window's pixels are opaque
        return image;
    }

private:
    // The framework's shadow window (an owned window of the shadow class) becomes a layered
    // window that shows the shadow's pixels with their alpha and lets every click through.
    void AdoptShadow() {
        // The search runs once; later calls reuse the handle found. If none is found, the next
        // call searches again.
        if (m_hShadow != nullptr) return;
        ::EnumThreadWindows(::GetCurrentThreadId(), &Win32DisplayWindow::FindShadow, reinterpret_cast<LPARAM>(this));
        if (m_hShadow == nullptr) return;
        // Keeps only the visibility. WS_EX_TRANSPARENT together with WS_EX_LAYERED lets clicks
        // fall through, WS_EX_TOOLWINDOW keeps the window off the taskbar, and WS_EX_NOACTIVATE
        // keeps it from taking focus.
        const LONG visible = ::GetWindowLongW(m_hShadow, GWL_STYLE) & WS_VISIBLE;
        ::SetWindowLongW(m_hShadow, GWL_STYLE, WS_POPUP | visible);
        ::SetWindowLongW(m_hShadow, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
        ::SetWindowSubclass(m_hShadow, &Win32DisplayWindow::ShadowSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
        ::SetWindowPos(m_hShadow, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    static BOOL CALLBACK FindShadow(HWND candidate, LPARAM data) {
        auto* self = reinterpret_cast<Win32DisplayWindow*>(data);
        // Returning TRUE continues the enumeration; FALSE stops it at the first owned window of
        // the shadow class.
        if (::GetWindow(candidate, GW_OWNER) != self->m_hwnd || platform::GetClassNameW(candidate) != kShadowWindowClass) {
            return TRUE;
        }
        self->m_hShadow = candidate;
        return FALSE;
    }

    // Draws the shadow at the shadow window's size and hands it to the system with its alpha.
    void UpdateShadow() {
        RECT rect{};
        if (m_hShadow == nullptr || !::GetWindowRect(m_hShadow, &rect)) return;
        const UIRect outer = ToUIRect(rect);
        // An empty or inverted rect leaves the layered window as it was.
        if (outer.Width() <= 0 || outer.Height() <= 0) return;
        Bitmap image(outer.Width(), outer.Height());
        PaintShadow(*CreateBitmapPainter(image), UIRect{0, 0, image.width, image.height});
        const DibSurface surface(image);
        if (!surface.IsValid()) return;
        POINT origin{rect.left, rect.top};
        SIZE size{image.width, image.height};
        POINT source{0, 0};
        // AC_SRC_ALPHA applies each pixel's own alpha, which must be premultiplied, as Bitmap's
        // pixels are; a constant alpha of 255 leaves them unscaled.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::UpdateLayeredWindow(m_hShadow, nullptr, &origin, &size, surface.Dc(), &source, 0, &blend, ULW_ALPHA);
    }

    void Paint() {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(m_hwnd, &paint);
        RECT client{};
        ::GetClientRect(m_hwnd, &client);
        // rcPaint is in client coordinates. For example, a dirty rect from (10,20) to (110,70)
        // gives a 100 by 50 image; translating by (-10,-20) puts client point (10,20) at pixel
        // (0,0), and the blit puts it back at (10,20).
        const UIRect dirty = ToUIRect(paint.rcPaint);
        if (dc != nullptr && dirty.Width() > 0 && dirty.Height() > 0) {
            // Only the dirty part is painted, at its place in the window.
            Bitmap image(dirty.Width(), dirty.Height());
            {
                const std::unique_ptr<IPainter> painter = CreateBitmapPainter(image);
                painter->Translate(-dirty.left, -dirty.top);
                painter->Clip(dirty);
                // The inner scope destroys the painter before its pixels are copied into the
                // surface.
                Client().PaintClient(*painter);
            }
            const DibSurface surface(image);
            if (surface.IsValid()) ::BitBlt(dc, dirty.left, dirty.top, image.width, image.height, surface.Dc(), 0, 0, SRCCOPY);
        }
        ::EndPaint(m_hwnd, &paint);
    }

    static LRESULT CALLBACK WindowSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
        auto* self = reinterpret_cast<Win32DisplayWindow*>(data);
        switch (message) {
        case WM_PAINT:
            self->Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the skin covers the whole client area
        // A zero or negative size from the client leaves the system's default limit in place.
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            const UISize minimum = self->Client().MinTrackSize();
            const UISize maximum = self->Client().MaxTrackSize();
            if (minimum.cx > 0 && minimum.cy > 0) limits->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
            if (maximum.cx > 0 && maximum.cy > 0) limits->ptMaxTrackSize = POINT{maximum.cx, maximum.cy};
            return 0;
        }
        // DefWindowProcW stores the title or icon; the break then passes the message on to the
        // framework's procedure as well.
        case WM_SETTEXT:
        case WM_SETICON:
            // The system keeps the title and the icon it shows; the framework hears of them too.
            ::DefWindowProcW(hwnd, message, wParam, lParam);
            break;
        case WM_WINDOWPOSCHANGED: {
            // The framework sees the change, then the system turns it into WM_MOVE and WM_SIZE.
            const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
            ::DefWindowProcW(hwnd, message, wParam, lParam);
            return result;
        }
        default: break;
        }
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }

    static LRESULT CALLBACK ShadowSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
        auto* self = reinterpret_cast<Win32DisplayWindow*>(data);
        // Default handling runs first, so UpdateShadow's GetWindowRect reads the new position and
        // size.
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        if (message == WM_WINDOWPOSCHANGED) {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
            // A pure move sets SWP_NOSIZE without SWP_SHOWWINDOW, so it only moves the existing
            // layered image; resizing or showing the window redraws it.
            if ((position->flags & SWP_NOSIZE) == 0 || (position->flags & SWP_SHOWWINDOW) != 0) self->UpdateShadow();
        }
        return result;
    }

    HWND m_hwnd;
    HWND m_hShadow = nullptr;
};

class Win32Display final : public IDisplayBackend {
public:
    // The primary monitor's work area.
    UIRect WorkArea() override {
        RECT area{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return ToUIRect(area);
    }

    UIRect WorkAreaAt(int x, int y) override {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        // Falls back to the primary work area if the monitor's information cannot be read.
        if (!::GetMonitorInfoW(::MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &monitor)) return WorkArea();
        return ToUIRect(monitor.rcWork);
    }

    void ShowErrorBox(const std::string& text, const std::string& caption) override {
        ::MessageBoxW(nullptr, platform::Utf8ToWide(text).c_str(), platform::Utf8ToWide(caption).c_str(), MB_OK | MB_ICONERROR);
    }

    void ShowMessageBox(platform::HWND owner, const std::wstring& text, const std::wstring& caption) override {
        ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK);
    }

    int TrackPopupMenu(platform::HWND owner, const std::vector<MenuItem>& items, int x, int y) override {
        const HMENU menu = ::CreatePopupMenu();
        for (const MenuItem& item : items) ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.id), item.text.c_str());
        // The menu closes when the player clicks elsewhere only if its owner is in front.
        ::SetForegroundWindow(owner);
        // With TPM_RETURNCMD and TPM_NONOTIFY, the chosen item's id is returned rather than sent
        // as WM_COMMAND, and 0 is returned when the menu is dismissed. The WM_NULL posted
        // afterwards wakes the owner's message loop once the menu closes.
        const int chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
        ::PostMessageW(owner, WM_NULL, 0, 0);
        ::DestroyMenu(menu);
        return chosen;
    }

    UISize CursorPos() override {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        return UISize{cursor.x, cursor.y};
    }

protected:
    std::unique_ptr<DisplayWindowBase> CreateDisplayWindow_impl(platform::HWND hwnd, IDisplayClient& client) override {
        return std::make_unique<Win32DisplayWindow>(hwnd, client);
    }
};

}  // namespace

// Registers the standard common-control classes before any window is made.
std::unique_ptr<IDisplayBackend> CreateWin32Display() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    return std::make_unique<Win32Display>();
}

}  // namespace uikit
