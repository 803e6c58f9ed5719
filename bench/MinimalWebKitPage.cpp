// The floor for the launcher's start: the least a WebKitGTK program does to show a page, a
// window with one browser that trusts the stand-in site's certificate, loads the address and
// shows itself once the page has loaded. --no-compositing draws the page as the launcher does,
// without the GPU compositor, so the two compare like with like.
//   vk-minimal-webkit-page URL CERTIFICATE.pem [--no-compositing]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool noCompositing = argc == 4 && std::strcmp(argv[3], "--no-compositing") == 0;
    if ((argc != 3 && !noCompositing) || !gtk_init_check(&argc, &argv)) {
        std::fputs("usage: vk-minimal-webkit-page URL CERTIFICATE.pem [--no-compositing] (on a desktop)\n", stderr);
        return 2;
    }
    WebKitWebContext* context = webkit_web_context_new();
    if (GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[2], nullptr)) {
        webkit_web_context_allow_tls_certificate_for_host(context, certificate, "127.0.0.1");
        g_object_unref(certificate);
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 960, 620);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    if (noCompositing) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer window) {
        if (event == WEBKIT_LOAD_FINISHED) gtk_widget_show(GTK_WIDGET(window));
    }), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_main();
    return 0;
}
