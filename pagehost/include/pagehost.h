/* libpagehost.so: shows a web address in a dialog sized and zoomed for the screen, and sets
 * the browser emulation level of an executable. For game clients, in C or C++.
 *
 * Both functions have C linkage and the platform's one C calling convention (the System V
 * x86-64 ABI on Linux); call them from the thread that runs your GLib/GTK main loop. Texts
 * are 8-bit strings in the calling thread's code page (the process locale's character set,
 * UTF-8 on a normal system). Nothing is kept of the caller's memory after a call returns.
 *
 * Build: pkg-config --cflags --libs pagehost, or find_package(pagehost) and link
 * pagehost::pagehost in CMake. */
#ifndef PAGEHOST_H
#define PAGEHOST_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Shows `address` (http or https) in a dialog whose browser area is `width` x `height` at 96
 * DPI, both scaled and the page zoomed by the screen's resolution. Modal (`modal` true): returns
 * 0 once the player has closed the dialog. Modeless: returns the dialog's window handle (a
 * positive number) at once, or 0 when it could not be shown; the calling thread's loop serves
 * the dialog, and the host destroys it by that handle. Needs a desktop (X11 or Wayland).
 *
 * On Linux the handle names the dialog's GTK window: the toplevel whose object data
 * "pagehost-handle" holds it (GINT_TO_POINTER). Destroying that window destroys the dialog,
 * its browser included, as DestroyWindow does on Windows:
 *
 *     GList* all = gtk_window_list_toplevels();
 *     for (GList* w = all; w; w = w->next)
 *         if (GPOINTER_TO_INT(g_object_get_data(w->data, "pagehost-handle")) == handle)
 *             gtk_widget_destroy(GTK_WIDGET(w->data));
 *     g_list_free(all);
 *
 * The call leaves the host's locale and signal dispositions as it found them, although the
 * toolkit it starts would change them. */
int32_t CreateDlg(int width, int height, const char* address, bool modal);

/* Records, for the current user, the browser emulation level matching the installed browser
 * for the executable name (for example the host's own file name); null counts as empty.
 * Call it before the first CreateDlg. */
void ChangeRegedit(const char* name);

#ifdef __cplusplus
}
#endif

#endif
