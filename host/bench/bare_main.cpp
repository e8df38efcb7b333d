// The floor the desktop program is measured against at start-up: a bare GTK 4 window
// filled by a WebKitGTK view that loads a one-line page, nothing else; drawn in the
// same mode as the program's window and view on this machine.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "graphics.h"

int main() {
  wendra::chooseSoftwareRenderer();
  gtk_init();
  GtkWidget* window = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(window), "Bare WebKitGTK");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
  GtkWidget* view = webkit_web_view_new();
  if (!wendra::hasRenderNode()) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_window_set_child(GTK_WINDOW(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p style=\"font: 24px sans-serif\">A bare WebKitGTK window with one line of text.</p>", nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
  gtk_window_present(GTK_WINDOW(window));
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
