// The GTK display on a real X server.
#include "WindowImplBase.h"

#include "GtkLoop.h"
#include "IsolatedEnvironment.h"
#include "LayoutWindow.h"
#include "UIContainer.h"
#include "display/GtkDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

// Returns the last mapped plain toplevel in GTK's list, or nullptr when none is mapped; popups and
// unmapped windows are passed over.
GtkWidget* OurToplevel() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (gtk_widget_get_mapped(widget) && gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL) found = widget;
    }
    g_list_free(toplevels);
    return found;
}

void SendButton(GtkWidget* widget, GdkEventType type, int x, int y) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference to the event's window, so one is taken here to balance it.
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.button = 1;
    event->button.x = x;
    event->button.y = y;
    event->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The event goes straight into GTK's dispatch as a button 1 event at window coordinates, as if
    // the X server had delivered it.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

TEST(GtkDisplay, WindowMapsFramelessAtItsLayoutSizeAndButtonsClick) {
    IsolatedEnvironment environment;
    std::unique_ptr<uikit::IDisplayBackend> gtk = uikit::CreateGtkDisplay();
    ASSERT_NE(gtk, nullptr) << "no X server: run under xvfb-run";
    uikit::SetDisplay(std::move(gtk));

    LayoutWindow window(L"GameLoader.xml", L"GtkTestWindow", 1);  // the download page
    const platform::HWND hwnd = window.Create(0, L"Kaldrenmoor", 0, 0);
    window.CenterWindow();
    platform::ShowWindow(hwnd, SW_SHOWNORMAL);
    ASSERT_TRUE(SpinUntil([] { return OurToplevel() != nullptr; }));
    GtkWidget* toplevel = OurToplevel();
    EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(toplevel)));
    // The window can be mapped before it reaches its size, so the allocation is waited for
    // separately.
    ASSERT_TRUE(SpinUntil([&] {
        return gtk_widget_get_allocated_width(toplevel) == 960 && gtk_widget_get_allocated_height(toplevel) == 620;
    }));
    int width = 0;
    int height = 0;
    gdk_window_get_geometry(gtk_widget_get_window(toplevel), nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 620);

    // The point 942,19 lies inside btnClose, which is laid out at 928,4 to 956,34, so a press and
    // release there is one click on it.
    SendButton(toplevel, GDK_BUTTON_PRESS, 942, 19);
    SendButton(toplevel, GDK_BUTTON_RELEASE, 942, 19);
    EXPECT_EQ(window.clicks, std::vector<std::string>{"btnClose"});

    platform::DestroyWindow(hwnd);
    // Waits for the toplevel to be unmapped before the display is taken down.
    SpinUntil([] { return OurToplevel() == nullptr; });
    uikit::SetDisplay(nullptr);
}

}  // namespace
