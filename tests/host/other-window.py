#!/usr/bin/python3
# Another program's window that takes the focus when it opens, until it is stopped.
import gi

gi.require_version('Gtk', '4.0')
from gi.repository import GLib, Gtk  # noqa: E402

Gtk.init()
window = Gtk.Window(title='Another program')
window.set_default_size(300, 200)
window.present()
print('shown', flush=True)
GLib.MainLoop().run()
