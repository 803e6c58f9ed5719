#include "GtkDisplayWindow.h"

#include "paint/CairoPainter.h"
#include "GtkDesktop.h"
#include "NativeChildSurfaceGtk.h"
#include "WindowCore.h"
#include "WindowMessaging.h"

#include "Text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include <X11/Xlib.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// The container of a window's children (an embedded page). It asks for no size of its own:
// what a child would like (a page's whole height) never sizes the window, whose size, hints
// and surface are its layout's.
struct VkChildArea {
    GtkFixed parent;
};
struct VkChildAreaClass {
    GtkFixedClass parentClass;
};
G_DEFINE_TYPE(VkChildArea, vk_child_area, GTK_TYPE_FIXED)

static void vk_child_area_no_size(GtkWidget*, gint* minimum, gint* natural) {
    *minimum = 0;
    *natural = 0;
}

static void vk_child_area_class_init(VkChildAreaClass* klass) {
    GTK_WIDGET_CLASS(klass)->get_preferred_width = &vk_child_area_no_size;
    GTK_WIDGET_CLASS(klass)->get_preferred_height = &vk_child_area_no_size;
}

static void vk_child_area_init(VkChildArea*) {}

namespace uikit {
namespace {

class GtkDisplayWindow;

// The display window of each platform window this display shows, so an owned window can
// stay above its owner and the display can tell what it shows.
std::map<platform::HWND, GtkDisplayWindow*>& Toplevels() {
    static std::map<platform::HWND, GtkDisplayWindow*> toplevels;
    return toplevels;
}

// Follows a GTK toplevel for one platform window, and its shadow window when there is one.
class GtkDisplayWindow final : public DisplayWindowBase {
public:
    GtkDisplayWindow(platform::HWND hwnd, IDisplayClient& client) : DisplayWindowBase(hwnd, client) {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_decorated(GTK_WINDOW(m_window), FALSE);
        gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
        gtk_widget_set_app_paintable(m_window, TRUE);
        gtk_widget_add_events(m_window, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                            GDK_LEAVE_NOTIFY_MASK);
        g_signal_connect(m_window, "draw", G_CALLBACK(&GtkDisplayWindow::OnDraw), this);
        // Child windows of the platform window (an embedded browser) live in this container.
        m_children = GTK_WIDGET(g_object_new(vk_child_area_get_type(), nullptr));
        gtk_container_add(GTK_CONTAINER(m_window), m_children);
        gtk_widget_show(m_children);
        m_surface.container = m_children;
        platform::SetWindowNativeSurface(hwnd, &m_surface);
        g_signal_connect(m_window, "button-press-event", G_CALLBACK(&GtkDisplayWindow::OnButton), this);
        g_signal_connect(m_window, "button-release-event", G_CALLBACK(&GtkDisplayWindow::OnButton), this);
        g_signal_connect(m_window, "motion-notify-event", G_CALLBACK(&GtkDisplayWindow::OnMotion), this);
        g_signal_connect(m_window, "leave-notify-event", G_CALLBACK(&GtkDisplayWindow::OnLeave), this);
        // Closing through the desktop asks the window, as the system close command would.
        g_signal_connect(m_window, "delete-event", G_CALLBACK(&GtkDisplayWindow::OnDelete), this);
        g_signal_connect(m_window, "window-state-event", G_CALLBACK(&GtkDisplayWindow::OnWindowState), this);
        // Where the desktop really puts the window: a window manager's placement, its moves, a drag.
        g_signal_connect(m_window, "configure-event", G_CALLBACK(&GtkDisplayWindow::OnConfigure), this);
        // A disabled window takes no keyboard input of its own, whoever gave it the focus (a
        // window manager activates a clicked window, a bare X server sends keys to the window
        // under the pointer, a compositor to the one clicked last): keys are dropped before
        // they reach its page, and the focus goes back to the window it waits for.
        g_signal_connect(m_window, "key-press-event", G_CALLBACK(&GtkDisplayWindow::OnKey), this);
        g_signal_connect(m_window, "key-release-event", G_CALLBACK(&GtkDisplayWindow::OnKey), this);
        g_signal_connect(m_window, "focus-in-event", G_CALLBACK(&GtkDisplayWindow::OnFocusIn), this);
        SetTitle(platform::GetWindowTextW(hwnd));
        Toplevels()[hwnd] = this;
        // An owned window (a message box) stays above its owner.
        if (const auto owner = Toplevels().find(platform::GetParent(hwnd)); owner != Toplevels().end()) {
            gtk_window_set_transient_for(GTK_WINDOW(m_window), GTK_WINDOW(owner->second->Widget()));
        }

        GdkScreen* screen = gtk_widget_get_screen(m_window);
        const UIRect corners = client.ShadowCorners();
        if (corners != UIRect{} && gdk_screen_is_composited(screen) && gdk_screen_get_rgba_visual(screen) != nullptr) {
            m_shadow = gtk_window_new(GTK_WINDOW_POPUP);
            gtk_widget_set_visual(m_shadow, gdk_screen_get_rgba_visual(screen));
            gtk_widget_set_app_paintable(m_shadow, TRUE);
            g_signal_connect(m_shadow, "draw", G_CALLBACK(&GtkDisplayWindow::OnDrawShadow), this);
            g_signal_connect(m_shadow, "realize", G_CALLBACK(&GtkDisplayWindow::OnShadowRealized), nullptr);
        }
    }

    ~GtkDisplayWindow() override {
        CancelShow();
        if (m_nPlaceSource != 0) g_source_remove(m_nPlaceSource);
        if (m_nFocusSource != 0) g_source_remove(m_nFocusSource);
        Toplevels().erase(Hwnd());
        platform::SetWindowNativeSurface(Hwnd(), nullptr);
        // Disconnect first, so no callback reaches a half-destroyed object.
        g_signal_handlers_disconnect_by_data(m_window, this);
        gtk_widget_destroy(m_window);
        if (m_shadow != nullptr) {
            g_signal_handlers_disconnect_by_data(m_shadow, this);
            gtk_widget_destroy(m_shadow);
        }
    }

    // Shown on the loop's next turn, so a window shown and hidden again at once (the main
    // window is created visible and hidden until its page has loaded) never reaches the screen.
    void SetVisible(bool visible) override {
        if (!visible) {
            CancelShow();
            gtk_widget_hide(m_window);
        } else if (m_nShowSource == 0 && !gtk_widget_get_visible(m_window)) {
            m_nShowSource = g_idle_add(&GtkDisplayWindow::ShowNow, this);
        }
    }

    void SetMinimized(bool minimized) override {
        if (minimized == m_bMinimized) return;
        m_bMinimized = minimized;
        if (minimized) {
            gtk_window_iconify(GTK_WINDOW(m_window));
        } else {
            gtk_window_deiconify(GTK_WINDOW(m_window));
        }
    }

    void SetShadowVisible(bool visible) override {
        if (m_shadow == nullptr) return;
        if (visible) {
            gtk_widget_show(m_shadow);
        } else {
            gtk_widget_hide(m_shadow);
        }
    }

    void SetRect(const UIRect& rect) override {
        // Our own placement supersedes a pending look at where the window is: that look could
        // run before the desktop has applied this move and take the old place for one of its
        // choosing (a shake moves a box a pixel and back every 80 ms). The configure event of
        // this move schedules the next look.
        if (m_nPlaceSource != 0) g_source_remove(m_nPlaceSource);
        m_nPlaceSource = 0;
        m_nPlacedX = rect.left;
        m_nPlacedY = rect.top;
        gtk_widget_set_size_request(m_window, rect.Width(), rect.Height());
        ApplyTrackSizes();
        gtk_window_resize(GTK_WINDOW(m_window), rect.Width(), rect.Height());
        gtk_window_move(GTK_WINDOW(m_window), rect.left, rect.top);
        if (m_shadow != nullptr) {
            const UIRect corners = Client().ShadowCorners();
            const int width = rect.Width() + corners.left + corners.right;
            const int height = rect.Height() + corners.top + corners.bottom;
            gtk_widget_set_size_request(m_shadow, width, height);
            gtk_window_resize(GTK_WINDOW(m_shadow), width, height);
            gtk_window_move(GTK_WINDOW(m_shadow), rect.left - corners.left, rect.top - corners.top);
        }
    }

    void Invalidate(const UIRect& rect) override {
        gtk_widget_queue_draw_area(m_window, rect.left, rect.top, rect.Width(), rect.Height());
    }

    void BeginDrag(platform::LRESULT hitCode) override {
        GtkWindow* window = GTK_WINDOW(m_window);
        if (!m_bHavePress) {
            // A press the window did not see itself (inside an embedded page): the move
            // starts where the pointer is now.
            GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(m_window));
            GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
            if (pointer == nullptr) return;  // no pointer on this seat: nothing to follow
            gdk_device_get_position(pointer, nullptr, &m_nPressRootX, &m_nPressRootY);
            m_nPressTime = gtk_get_current_event_time();
        }
        if (hitCode == HTCAPTION) {
            gtk_window_begin_move_drag(window, 1, m_nPressRootX, m_nPressRootY, m_nPressTime);
            return;
        }
        const std::pair<platform::LRESULT, GdkWindowEdge> edges[] = {
            {HTLEFT, GDK_WINDOW_EDGE_WEST},
            {HTRIGHT, GDK_WINDOW_EDGE_EAST},
            {HTTOP, GDK_WINDOW_EDGE_NORTH},
            {HTBOTTOM, GDK_WINDOW_EDGE_SOUTH},
            {HTTOPLEFT, GDK_WINDOW_EDGE_NORTH_WEST},
            {HTTOPRIGHT, GDK_WINDOW_EDGE_NORTH_EAST},
            {HTBOTTOMLEFT, GDK_WINDOW_EDGE_SOUTH_WEST},
            {HTBOTTOMRIGHT, GDK_WINDOW_EDGE_SOUTH_EAST},
        };
        for (const auto& [code, edge] : edges) {
            if (code == hitCode)
                gtk_window_begin_resize_drag(window, edge, 1, m_nPressRootX, m_nPressRootY, m_nPressTime);
        }
    }

    void SetActivationToken(const std::string& token) override { m_strActivationToken = token; }

    void SetEnabled(bool enabled) override {
        m_bEnabled = enabled;
        // A window manager gives a disabled window no focus when it is clicked.
        gtk_window_set_accept_focus(GTK_WINDOW(m_window), enabled);
        if (enabled) {
            if (m_catcher != nullptr) gtk_widget_destroy(m_catcher);
            m_catcher = nullptr;
            return;
        }
        if (m_catcher != nullptr) return;
        // Over everything the window holds (its embedded page too), a catcher that takes
        // every press, so none reaches the page and each is reported.
        m_catcher = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(m_catcher), FALSE);
        gtk_event_box_set_above_child(GTK_EVENT_BOX(m_catcher), TRUE);
        gtk_widget_add_events(m_catcher, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        gtk_widget_set_size_request(m_catcher, gtk_widget_get_allocated_width(m_window),
                                    gtk_widget_get_allocated_height(m_window));
        g_signal_connect(m_catcher, "button-press-event", G_CALLBACK(&GtkDisplayWindow::OnButton), this);
        g_signal_connect(m_catcher, "button-release-event", G_CALLBACK(&GtkDisplayWindow::OnButton), this);
        gtk_fixed_put(GTK_FIXED(m_children), m_catcher, 0, 0);
        gtk_widget_show(m_catcher);
    }

    void SetTitle(const std::wstring& title) override {
        gtk_window_set_title(GTK_WINDOW(m_window), platform::WideToUtf8(title).c_str());
    }

    void SetIcon(const void* image, std::size_t size) override {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
        if (gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(image), size, nullptr) &&
            gdk_pixbuf_loader_close(loader, nullptr)) {
            gtk_window_set_icon(GTK_WINDOW(m_window), gdk_pixbuf_loader_get_pixbuf(loader));
        } else {
            gdk_pixbuf_loader_close(loader, nullptr);
        }
        g_object_unref(loader);
    }

    void RaiseAndActivate() override {
        // A window shown just now comes up at once, to be raised.
        if (m_nShowSource != 0) {
            CancelShow();
            gtk_widget_show(m_window);
        }
        GdkWindow* window = gtk_widget_get_window(m_window);
        if (window == nullptr || !gtk_widget_get_mapped(m_window)) return;  // a hidden window stays hidden
        if (!m_strActivationToken.empty()) {
            const std::string token = std::exchange(m_strActivationToken, std::string());
            GdkDisplay* display = gdk_window_get_display(window);
            // Wayland: the present below activates the window with this xdg-activation token;
            // X11: the token's time stamp vouches for the request.
            if (GDK_IS_WAYLAND_DISPLAY(display)) {
                gdk_wayland_display_set_startup_notification_id(display, token.c_str());
            } else {
                gtk_window_set_startup_id(GTK_WINDOW(m_window), token.c_str());
            }
        }
        gdk_window_raise(window);
        if (m_shadow != nullptr && gtk_widget_get_mapped(m_shadow))
            gdk_window_restack(gtk_widget_get_window(m_shadow), window, FALSE);
        if (!GDK_IS_X11_WINDOW(window)) {
            gtk_window_present(GTK_WINDOW(m_window));
            return;
        }
        // Asked for as a pager would ask, so focus-stealing prevention lets the request through.
        ::Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = GDK_WINDOW_XID(window);
        request.xclient.message_type =
            gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "_NET_ACTIVE_WINDOW");
        request.xclient.format = 32;
        request.xclient.data.l[0] = 2;
        request.xclient.data.l[1] = static_cast<long>(gdk_x11_get_server_time(window));
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
        // Without a window manager nobody answers the request: the focus is given directly.
        if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                                 gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"))) {
            gdk_window_focus(window, gdk_x11_get_server_time(window));
        }
    }

    GtkWidget* Widget() const { return m_window; }

protected:
    bool TakesInput_impl() const override { return m_bEnabled; }

public:

    // Where the desktop shows the window now; none while it is not shown, and none on Wayland,
    // whose compositor places windows itself and tells nobody where.
    std::optional<UISize> DesktopOrigin_impl() override {
        GdkWindow* surface = gtk_widget_get_window(m_window);
        if (surface == nullptr || !GDK_IS_X11_WINDOW(surface) || !gtk_widget_get_mapped(m_window)) return std::nullopt;
        UISize origin;
        gdk_window_get_origin(surface, &origin.cx, &origin.cy);
        return origin;
    }

    // Read back from the toolkit, not from what was asked: the title and icon it holds, whether
    // it is mapped and has the keyboard. Minimised is the desktop's state where a window
    // manager keeps one; a bare X server iconifies nothing, so there it is what was asked.
    DisplayedWindow Displayed_impl() override {
        DisplayedWindow shown;
        GdkWindow* window = gtk_widget_get_window(m_window);
        const bool iconified = window != nullptr && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED) != 0;
        shown.minimized = iconified || (m_bMinimized && !WindowManagerRuns());
        shown.shown = gtk_widget_get_mapped(m_window) && !shown.minimized;
        shown.enabled = m_catcher == nullptr;
        shown.active = shown.shown && gtk_window_is_active(GTK_WINDOW(m_window));
        const gchar* title = gtk_window_get_title(GTK_WINDOW(m_window));
        shown.title = platform::Utf8ToWide(title != nullptr ? title : "");
        shown.hasIcon = gtk_window_get_icon(GTK_WINDOW(m_window)) != nullptr;
        return shown;
    }

    // The window's pixels on the screen.
    std::optional<Bitmap> CaptureClient_impl() override {
        GdkWindow* window = gtk_widget_get_window(m_window);
        if (window == nullptr || !gtk_widget_get_mapped(m_window)) return std::nullopt;
        Bitmap image(gdk_window_get_width(window), gdk_window_get_height(window));
        GdkPixbuf* pixels = gdk_pixbuf_get_from_window(window, 0, 0, image.width, image.height);
        if (pixels == nullptr) return std::nullopt;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width, image.height, image.Stride());
        cairo_t* cr = cairo_create(surface);
        gdk_cairo_set_source_pixbuf(cr, pixels, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        g_object_unref(pixels);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return image;
    }

private:
    bool WindowManagerRuns() const {
        GdkWindow* window = gtk_widget_get_window(m_window);
        if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return true;  // a compositor always runs
        return gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                                   gdk_atom_intern_static_string("_NET_WM_STATE_HIDDEN"));
    }

    // The window manager keeps the window within the layout's mininfo and maxinfo.
    void ApplyTrackSizes() {
        GdkGeometry hints{};
        int mask = 0;
        const UISize minimum = Client().MinTrackSize();
        const UISize maximum = Client().MaxTrackSize();
        if (minimum.cx > 0 && minimum.cy > 0) {
            hints.min_width = minimum.cx;
            hints.min_height = minimum.cy;
            mask |= GDK_HINT_MIN_SIZE;
        }
        if (maximum.cx > 0 && maximum.cy > 0) {
            hints.max_width = maximum.cx;
            hints.max_height = maximum.cy;
            mask |= GDK_HINT_MAX_SIZE;
        }
        gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &hints, static_cast<GdkWindowHints>(mask));
    }

    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
        static_cast<GtkDisplayWindow*>(self)->Client().PaintClient(*CreateCairoPainter(cr));
        return FALSE;  // the children draw over the skin
    }

    static gboolean OnDrawShadow(GtkWidget* widget, cairo_t* cr, gpointer self) {
        const int width = gtk_widget_get_allocated_width(widget);
        const int height = gtk_widget_get_allocated_height(widget);
        static_cast<GtkDisplayWindow*>(self)->PaintShadow(*CreateCairoPainter(cr), UIRect{0, 0, width, height});
        return TRUE;
    }

    // The shadow lets every click through to what lies below it.
    static void OnShadowRealized(GtkWidget* widget, gpointer) {
        cairo_region_t* empty = cairo_region_create();
        gdk_window_input_shape_combine_region(gtk_widget_get_window(widget), empty, 0, 0);
        cairo_region_destroy(empty);
    }

    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        if (event->button != 1 || (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)) return FALSE;
        const bool press = event->type == GDK_BUTTON_PRESS;
        if (press) {
            self->m_bHavePress = true;
            self->m_nPressRootX = static_cast<int>(event->x_root);
            self->m_nPressRootY = static_cast<int>(event->y_root);
            self->m_nPressTime = event->time;
        }
        platform::SendMessageW(self->Hwnd(), press ? WM_LBUTTONDOWN : WM_LBUTTONUP, press ? 1 : 0,
                               MAKELPARAM(static_cast<int>(event->x), static_cast<int>(event->y)));
        return TRUE;
    }

    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
        platform::SendMessageW(static_cast<GtkDisplayWindow*>(self)->Hwnd(), WM_MOUSEMOVE, 0,
                               MAKELPARAM(static_cast<int>(event->x), static_cast<int>(event->y)));
        return TRUE;
    }

    static gboolean OnKey(GtkWidget*, GdkEventKey*, gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        if (self->m_bEnabled) return FALSE;
        self->HandFocusToModal();
        return TRUE;
    }

    static gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        if (!self->m_bEnabled) self->HandFocusToModal();
        return FALSE;
    }

    // The shown, enabled window this one waits for: the newest of its owned windows, followed
    // down while that one is disabled in turn (a box over a box).
    GtkDisplayWindow* ModalWindow() const {
        const GtkDisplayWindow* waiting = this;
        for (int depth = 0; depth < 64; ++depth) {
            GtkDisplayWindow* newest = nullptr;
            for (const auto& [hwnd, window] : Toplevels()) {
                if (window != waiting && platform::GetParent(hwnd) == waiting->Hwnd() && gtk_widget_get_mapped(window->m_window))
                    newest = window;  // the map is ordered by handle: the last is the newest
            }
            if (newest == nullptr) return nullptr;
            if (newest->m_bEnabled) return newest;
            waiting = newest;
        }
        return nullptr;
    }

    // Once per turn of the loop at most, whatever number of keys and focus changes asked.
    void HandFocusToModal() {
        if (m_nFocusSource != 0) return;
        m_nFocusSource = g_idle_add(
            +[](gpointer data) -> gboolean {
                auto* self = static_cast<GtkDisplayWindow*>(data);
                self->m_nFocusSource = 0;
                if (GtkDisplayWindow* modal = self->ModalWindow()) modal->RaiseAndActivate();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    static gboolean OnLeave(GtkWidget*, GdkEventCrossing*, gpointer self) {
        platform::SendMessageW(static_cast<GtkDisplayWindow*>(self)->Hwnd(), WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }

    // Minimised or restored through the desktop (the taskbar): the window hears it as the
    // system command it would be.
    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) == 0) return FALSE;
        const bool minimized = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        if (minimized == self->m_bMinimized) return FALSE;
        self->m_bMinimized = minimized;
        platform::PostMessageW(self->Hwnd(), WM_SYSCOMMAND,
                               minimized ? SC_MINIMIZE : SC_RESTORE, 0);
        return FALSE;
    }

    // A window manager reparents and places a window in several steps, and a drag moves it
    // many times: the place is read once the window has been still for a moment.
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        if (self->m_nPlaceSource != 0) g_source_remove(self->m_nPlaceSource);
        self->m_nPlaceSource = g_timeout_add(kSettleMs, &GtkDisplayWindow::ReadPlace, self);
        return FALSE;
    }

    static gboolean ReadPlace(gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        self->m_nPlaceSource = 0;
        const std::optional<UISize> origin = self->DesktopOrigin();
        if (!origin || (origin->cx == self->m_nPlacedX && origin->cy == self->m_nPlacedY)) return G_SOURCE_REMOVE;
        self->m_nPlacedX = origin->cx;
        self->m_nPlacedY = origin->cy;
        self->Client().OnDesktopMoved(origin->cx, origin->cy);
        return G_SOURCE_REMOVE;
    }

    static gboolean ShowNow(gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        self->m_nShowSource = 0;
        gtk_widget_show(self->m_window);
        return G_SOURCE_REMOVE;
    }
    void CancelShow() {
        if (m_nShowSource != 0) g_source_remove(m_nShowSource);
        m_nShowSource = 0;
    }

    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
        auto* self = static_cast<GtkDisplayWindow*>(data);
        self->DesktopClose();
        return TRUE;
    }

    GtkWidget* m_window = nullptr;
    GtkWidget* m_children = nullptr;
    platform::NativeChildSurface m_surface;
    GtkWidget* m_shadow = nullptr;
    bool m_bHavePress = false;
    bool m_bMinimized = false;
    bool m_bEnabled = true;
    guint m_nShowSource = 0;
    guint m_nFocusSource = 0;
    // Where the window was last placed, by us or by the desktop, and the pending look at it.
    static constexpr guint kSettleMs = 80;
    int m_nPlacedX = 0;
    int m_nPlacedY = 0;
    guint m_nPlaceSource = 0;
    std::string m_strActivationToken;
    GtkWidget* m_catcher = nullptr;
    int m_nPressRootX = 0;
    int m_nPressRootY = 0;
    guint32 m_nPressTime = 0;
};

}  // namespace

std::unique_ptr<DisplayWindowBase> CreateGtkDisplayWindow(platform::HWND hwnd, IDisplayClient& client) {
    return std::make_unique<GtkDisplayWindow>(hwnd, client);
}

GtkWindow* GtkWindowOf(platform::HWND hwnd) {
    const auto it = Toplevels().find(hwnd);
    return it != Toplevels().end() ? GTK_WINDOW(it->second->Widget()) : nullptr;
}

}  // namespace uikit
