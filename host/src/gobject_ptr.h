// Owning handles for GLib and GObject values, and the template that owns any
// other C library's handle the same way.
#pragma once

#include <glib-object.h>

#include <memory>

namespace wendra {

// A handle released through the C library's own function for its type.
template <auto release>
struct ReleaseWith {
  template <typename T>
  void operator()(T* handle) const {
    release(handle);
  }
};
template <typename T, auto release>
using Owned = std::unique_ptr<T, ReleaseWith<release>>;

template <typename T>
using GObjectPtr = Owned<T, g_object_unref>;

// Takes over a reference the caller already owns (a "transfer full" result).
template <typename T>
GObjectPtr<T> adopt(T* object) {
  return GObjectPtr<T>(object);
}
// Adds a reference of our own to an object someone else owns.
template <typename T>
GObjectPtr<T> retain(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

using GErrorPtr = Owned<GError, g_error_free>;
using GCharPtr = Owned<char, g_free>;
using GBytesPtr = Owned<GBytes, g_bytes_unref>;
using GMainLoopPtr = Owned<GMainLoop, g_main_loop_unref>;

inline void destroySource(GSource* source) {
  g_source_destroy(source);
  g_source_unref(source);
}
// A source attached to a main context: letting go of it removes it, so its
// callback cannot run after its owner is gone.
using GSourcePtr = Owned<GSource, destroySource>;

// Destroy notifiers for data handed to GLib with unique_ptr::release(): GLib
// owns it from then on and frees it through one of these.
template <typename T>
void destroyData(gpointer data) {
  std::unique_ptr<T> owned(static_cast<T*>(data));
}
template <typename T>
void destroyClosureData(gpointer data, GClosure*) {
  destroyData<T>(data);
}

}  // namespace wendra
