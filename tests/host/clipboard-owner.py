#!/usr/bin/python3
# Another program on the desktop that has copied something: it owns the clipboard and
# offers the markup (argument 1) as text/html and the text (argument 2) as plain text,
# as browsers and office programs do, until it is stopped.
import sys

import gi

gi.require_version('Gdk', '4.0')
gi.require_version('Gtk', '4.0')
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

Gtk.init()
html, text = sys.argv[1].encode(), sys.argv[2].encode()
provider = Gdk.ContentProvider.new_union([
    Gdk.ContentProvider.new_for_bytes('text/html', GLib.Bytes.new(html)),
    Gdk.ContentProvider.new_for_bytes('text/plain;charset=utf-8', GLib.Bytes.new(text)),
    Gdk.ContentProvider.new_for_bytes('text/plain', GLib.Bytes.new(text)),
])
Gdk.Display.get_default().get_clipboard().set_content(provider)
print('owned', flush=True)
GLib.MainLoop().run()
