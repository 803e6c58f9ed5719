#pragma once
// Where skinned windows appear: a real desktop or an off-screen one. A window's pixels and
// input go through its display window; everything else stays with the platform window.
#include "Messages.h"
#include "UIGeometry.h"
#include "paint/Painter.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uikit {

// What a display window asks of the skinned window it shows.
class IDisplayClient {
public:
    virtual ~IDisplayClient() = default;
    // Paints the window's client area (origin at its top-left corner).
    virtual void PaintClient(IPainter& painter) = 0;
    // How far the drop shadow reaches beyond each side of the window (all 0 without one).
    virtual UIRect ShadowCorners() const = 0;
    // Paints the drop shadow into shadowRect, the window's rectangle grown by the corners.
    virtual void PaintShadow(IPainter& painter, const UIRect& shadowRect) = 0;
    // The smallest and largest outer sizes the desktop may give the window (0: no limit).
    virtual UISize MinTrackSize() const = 0;
    virtual UISize MaxTrackSize() const = 0;
    // The desktop put the window elsewhere than it was asked to (a window manager's placement,
    // its move, a drag): the outer top-left corner on the screen now.
    virtual void OnDesktopMoved(int x, int y) {}
};

class IDisplayWindow {
public:
    virtual ~IDisplayWindow() = default;
    virtual void SetVisible(bool visible) = 0;
    // Minimised to the desktop's taskbar, or back.
    virtual void SetMinimized(bool minimized) = 0;
    // The drop shadow shows only while the window is shown, neither minimised nor maximised.
    virtual void SetShadowVisible(bool visible) = 0;
    virtual void SetRect(const UIRect& rect) = 0;  // outer rectangle, screen coordinates
    virtual void Invalidate(const UIRect& rect) = 0;
    // Starts the desktop's interactive move or resize (a hit code of WM_NCHITTEST) at the
    // pointer, which follows until the button is released.
    virtual void BeginDrag(platform::LRESULT hitCode) = 0;
    // The title and the icon (an encoded image) the desktop shows for the window.
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual void SetIcon(const void* image, std::size_t size) = 0;
    // A disabled window takes no input of its own: the desktop's close does nothing, and a
    // press anywhere on it (its embedded page included) is reported as WM_LBUTTONDOWN for
    // the framework to turn into the click on a disabled window.
    virtual void SetEnabled(bool enabled) = 0;
    // Raises the window to the top of the desktop's stacking order and activates it through
    // the window manager; a hidden window stays hidden.
    virtual void RaiseAndActivate() = 0;
    // A token from the desktop (Wayland's xdg-activation, X11's startup notification) that the
    // next RaiseAndActivate shows it, so a desktop that lets only the program it started
    // activate a window lets this one through; used once.
    virtual void SetActivationToken(const std::string& token) {}
};

// What the desktop shows of a window, read back from the display itself.
struct DisplayedWindow {
    bool shown = false;  // on the desktop: shown and not minimised
    bool minimized = false;
    bool enabled = true;  // takes input of its own
    bool active = false;  // raised and given the keyboard
    std::wstring title;
    bool hasIcon = false;
};

struct MenuItem {
    int id;
    std::wstring text;
};

class IDisplayBackend;

// A window's display window. The rules every desktop keeps alike are its public operations,
// written once here; what a desktop does is its back end's, through the *_impl hooks.
class DisplayWindowBase : public IDisplayWindow {
public:
    DisplayWindowBase(platform::HWND hwnd, IDisplayClient& client) : m_hwnd(hwnd), m_client(client) {}
    ~DisplayWindowBase() override;
    DisplayWindowBase(const DisplayWindowBase&) = delete;
    DisplayWindowBase& operator=(const DisplayWindowBase&) = delete;

    platform::HWND Hwnd() const { return m_hwnd; }
    // The desktop's close (its close button, Alt+F4, the taskbar): the system close command,
    // which the window answers as it likes; a disabled window takes no input of its own, so
    // its close does nothing.
    void DesktopClose();
    // The drop shadow into shadowRect (the window's rectangle grown by its corners), over a
    // cleared target, so only the shadow's own alpha shows.
    void PaintShadow(IPainter& painter, const UIRect& shadowRect);
    // What the display shows of the window now, read back from the display itself.
    DisplayedWindow Displayed() { return Displayed_impl(); }
    // The client area's pixels as the display shows them; none while it shows nothing.
    std::optional<Bitmap> CaptureClient() { return CaptureClient_impl(); }
    // Where the desktop shows the window (see IDisplayBackend::DesktopOrigin).
    std::optional<UISize> DesktopOrigin() { return DesktopOrigin_impl(); }

protected:
    IDisplayClient& Client() const { return m_client; }
    // Images of the window drawn by the framework itself: the client area, and the window
    // as it appears with its shadow around it.
    Bitmap ClientImage(int width, int height);
    Bitmap ImageWithShadow(int width, int height);

    virtual bool TakesInput_impl() const = 0;
    virtual DisplayedWindow Displayed_impl() = 0;
    virtual std::optional<Bitmap> CaptureClient_impl() = 0;
    virtual std::optional<UISize> DesktopOrigin_impl() { return std::nullopt; }

private:
    friend class IDisplayBackend;
    platform::HWND m_hwnd;
    IDisplayClient& m_client;
    // The display that knows the window by its handle, until the window goes.
    IDisplayBackend* m_pDisplay = nullptr;
};

class IDisplayBackend {
public:
    virtual ~IDisplayBackend();
    // The window's display window; the display knows it by the window's handle while it lives.
    std::unique_ptr<IDisplayWindow> CreateDisplayWindow(platform::HWND hwnd, IDisplayClient& client);
    // What the display shows of the window now; nullopt when the window has no display window.
    std::optional<DisplayedWindow> Displayed(platform::HWND hwnd);
    // The desktop's close of the window, as its close button gives it (DesktopClose).
    void RequestClose(platform::HWND hwnd);
    // The client area's pixels as the display shows them; none when the window has no
    // display window or shows nothing yet.
    std::optional<Bitmap> CaptureClient(platform::HWND hwnd);
    // Where the desktop shows the window this moment (the origin of its outer rectangle),
    // asked of the desktop rather than taken from the window's own record; none where the
    // desktop does not tell (a Wayland compositor, no display) or the window is not shown.
    std::optional<UISize> DesktopOrigin(platform::HWND hwnd);

    // The work area of the monitor, for centring.
    virtual UIRect WorkArea() = 0;
    // The work area of the monitor that shows the point; one monitor's is WorkArea().
    virtual UIRect WorkAreaAt(int x, int y) { return WorkArea(); }
    // A modal message box without owner, with an error icon.
    virtual void ShowErrorBox(const std::string& text, const std::string& caption) = 0;
    // The system's modal message box with an OK button over the window; returns when it has
    // been closed (at once where no one can answer).
    virtual void ShowMessageBox(platform::HWND owner, const std::wstring& text, const std::wstring& caption) = 0;
    // A popup menu of the owner window at a screen point; the chosen item's id, or 0 when none
    // was chosen. The menu goes when its owner is destroyed meanwhile.
    virtual int TrackPopupMenu(platform::HWND owner, const std::vector<MenuItem>& items, int x, int y) = 0;
    // The pointer's position on the screen.
    virtual UISize CursorPos() = 0;

protected:
    virtual std::unique_ptr<DisplayWindowBase> CreateDisplayWindow_impl(platform::HWND hwnd, IDisplayClient& client) = 0;
    // The display window of the handle; null when the window has none here.
    DisplayWindowBase* FindDisplayWindow(platform::HWND hwnd) const;

private:
    friend class DisplayWindowBase;
    std::map<platform::HWND, DisplayWindowBase*> m_windows;
};

// The process's display: set once before the first skinned window; headless by default.
IDisplayBackend& Display();
void SetDisplay(std::unique_ptr<IDisplayBackend> backend);

}  // namespace uikit
