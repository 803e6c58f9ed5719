#include "GtkDisplay.h"

#include "GtkDisplayWindow.h"
#include "GtkDesktop.h"
#include "WindowCore.h"

#include "Text.h"

#include <algorithm>
#include <memory>

#include <gtk/gtk.h>

namespace uikit {
namespace {

class GtkDisplay final : public IDisplayBackend {
public:
    UIRect WorkArea() override { return Rect(platform::PrimaryMonitorArea(true)); }

    UIRect WorkAreaAt(int x, int y) override { return Rect(platform::WorkAreaAt(x, y)); }

    // The system's box waits in the window core's one nested loop, so the page and other
    // processes' messages are served meanwhile and a WM_QUIT ends it as it ends every modal
    // wait. Like the system's box it is owned: it goes when its owner is destroyed.
    void ShowMessageBox(platform::HWND owner, const std::wstring& text, const std::wstring& caption) override {
        GtkWindow* parent = GtkWindowOf(owner);
        GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s",
                                                   platform::WideToUtf8(text).c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), platform::WideToUtf8(caption).c_str());
        // Over its owner while the owner is shown; an owner still hidden (its page never
        // loaded) has no place on the screen, so the box takes the screen's middle then.
        const bool overOwner = parent != nullptr && gtk_widget_get_visible(GTK_WIDGET(parent));
        gtk_window_set_position(GTK_WINDOW(dialog), overOwner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
        WaitForAnswer(dialog, owner);
    }

    int TrackPopupMenu(platform::HWND owner, const std::vector<MenuItem>& items, int x, int y) override {
        struct Choice {
            int id = 0;
            bool closed = false;
        };
        // Shared with the callbacks: the report of the close may outlive this call.
        using SharedChoice = std::shared_ptr<Choice>;
        const auto choice = std::make_shared<Choice>();
        const auto deleteShared = +[](gpointer data, GClosure*) { delete static_cast<SharedChoice*>(data); };
        GtkWidget* menu = gtk_menu_new();
        for (const MenuItem& item : items) {
            GtkWidget* entry = gtk_menu_item_new_with_label(platform::WideToUtf8(item.text).c_str());
            g_object_set_data(G_OBJECT(entry), "vornakel-menu-id", GINT_TO_POINTER(item.id));
            g_signal_connect_data(entry, "activate", G_CALLBACK(+[](GtkMenuItem* entry, gpointer data) {
                                      (*static_cast<SharedChoice*>(data))->id =
                                          GPOINTER_TO_INT(g_object_get_data(G_OBJECT(entry), "vornakel-menu-id"));
                                  }),
                                  new SharedChoice(choice), deleteShared, GConnectFlags{});
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
        }
        gtk_widget_show_all(menu);
        g_signal_connect_data(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
            // The chosen item's "activate" comes after the menu closes: let it arrive first.
            g_idle_add_full(
                G_PRIORITY_DEFAULT_IDLE,
                +[](gpointer data) -> gboolean {
                    (*static_cast<SharedChoice*>(data))->closed = true;
                    platform::WakeModalLoop();
                    return G_SOURCE_REMOVE;
                },
                new SharedChoice(*static_cast<SharedChoice*>(data)), +[](gpointer data) { delete static_cast<SharedChoice*>(data); });
        }), new SharedChoice(choice), deleteShared, GConnectFlags{});
        GdkWindow* root = gdk_get_default_root_window();
        const GdkRectangle at{x, y, 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(menu), root, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
        // Returns with the choice, as a menu tracked by the system does; a WM_QUIT ends it too,
        // and so does the owner's end (a close from another process while the menu is up).
        const bool ended =
            platform::RunModalLoop([&] { return !choice->closed && (owner == 0 || platform::IsWindow(owner)); });
        gtk_widget_destroy(menu);
        return ended ? choice->id : 0;
    }

    UISize CursorPos() override {
        int x = 0;
        int y = 0;
        // A seat may have no pointer at all (a headless compositor): the origin then.
        GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
        if (GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr) {
            gdk_device_get_position(pointer, nullptr, &x, &y);
        }
        return UISize{x, y};
    }

    // An error box as the system shows one: the error sign beside the text, and wide enough
    // for the desktop's title bar to show its whole caption (the layout's file name).
    void ShowErrorBox(const std::string& text, const std::string& caption) override {
        GtkWidget* dialog =
            gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
        GtkWidget* messageArea = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
        if (GtkWidget* row = gtk_widget_get_parent(messageArea); GTK_IS_BOX(row)) {
            GtkWidget* sign = ErrorSign();
            gtk_widget_set_valign(sign, GTK_ALIGN_START);
            gtk_box_pack_start(GTK_BOX(row), sign, FALSE, FALSE, 0);
            gtk_box_reorder_child(GTK_BOX(row), sign, 0);
            gtk_widget_show(sign);
        }
        PangoLayout* title = gtk_widget_create_pango_layout(dialog, caption.c_str());
        int titleWidth = 0;
        pango_layout_get_pixel_size(title, &titleWidth, nullptr);
        g_object_unref(title);
        // Room for the title bar's buttons and margins beside the caption.
        gtk_widget_set_size_request(dialog, std::max(kErrorBoxMinWidth, titleWidth + kTitleBarExtra), -1);
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
        WaitForAnswer(dialog, 0);
    }

protected:
    std::unique_ptr<DisplayWindowBase> CreateDisplayWindow_impl(platform::HWND hwnd, IDisplayClient& client) override {
        return CreateGtkDisplayWindow(hwnd, client);
    }

private:
    static constexpr int kErrorBoxMinWidth = 300;
    static constexpr int kTitleBarExtra = 160;

    // The error sign, drawn here rather than taken from an icon theme, which may have none
    // but a grey symbolic one: a red disc with a white cross.
    static GtkWidget* ErrorSign() {
        constexpr int kSize = 48;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
        cairo_t* cr = cairo_create(surface);
        cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 1, 0, 2 * G_PI);
        cairo_set_source_rgb(cr, 0xE0 / 255.0, 0x1B / 255.0, 0x24 / 255.0);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 16, 16);
        cairo_line_to(cr, 32, 32);
        cairo_move_to(cr, 32, 16);
        cairo_line_to(cr, 16, 32);
        cairo_stroke(cr);
        cairo_destroy(cr);
        GdkPixbuf* pixels = gdk_pixbuf_get_from_surface(surface, 0, 0, kSize, kSize);
        cairo_surface_destroy(surface);
        GtkWidget* image = gtk_image_new_from_pixbuf(pixels);
        g_object_unref(pixels);
        return image;
    }

    static UIRect Rect(const platform::DesktopArea& area) {
        return UIRect{area.x, area.y, area.x + area.width, area.y + area.height};
    }

    // Shows the box, disables its owner as the system's box does, and waits for the answer
    // (or the owner's end, or a WM_QUIT) in the core's nested loop; then the box goes.
    static void WaitForAnswer(GtkWidget* dialog, platform::HWND owner) {
        bool answered = false;
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer done) {
                             *static_cast<bool*>(done) = true;
                             platform::WakeModalLoop();
                         }),
                         &answered);
        const bool ownerWasEnabled = platform::IsWindow(owner) && platform::IsWindowEnabled(owner);
        if (ownerWasEnabled) platform::EnableWindow(owner, false);
        // Shown and given the keyboard, so Return answers it as the system's box does.
        gtk_window_present(GTK_WINDOW(dialog));
        platform::RunModalLoop([&] { return !answered && (owner == 0 || platform::IsWindow(owner)); });
        g_signal_handlers_disconnect_by_data(dialog, &answered);
        gtk_widget_destroy(dialog);
        if (ownerWasEnabled && platform::IsWindow(owner)) platform::EnableWindow(owner, true);
    }
};

}  // namespace

std::unique_ptr<IDisplayBackend> CreateGtkDisplay(const std::string& programName) {
    // The desktop knows the program's windows by this name (WM_CLASS), as a desktop entry's
    // StartupWMClass names them.
    if (!programName.empty()) {
        g_set_prgname(programName.c_str());
        gdk_set_program_class(programName.c_str());
    }
    if (!platform::ConnectToDesktop()) return nullptr;
    // The toolkit's start-up capitalises the class part of WM_CLASS: both parts are the name.
    if (!programName.empty()) gdk_set_program_class(programName.c_str());
    return std::make_unique<GtkDisplay>();
}

}  // namespace uikit
