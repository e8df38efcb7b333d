#!/usr/bin/env bash
# Starts the desktop program with the given arguments, or browser mode where the
# program cannot open a window: no display, or one that does not answer.
cd "$(dirname "$0")/.."
has_display() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    case "$WAYLAND_DISPLAY" in /*) sock="$WAYLAND_DISPLAY" ;; *) sock="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$WAYLAND_DISPLAY" ;; esac
    [ -S "$sock" ] && return 0
  fi
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}
serve() {
  echo "$1: Wendra in browser mode at http://127.0.0.1:${PORT:-4173}/"
  exec node_modules/.bin/vite preview --port "${PORT:-4173}"
}
has_display || serve "No display to open a window on (DISPLAY and WAYLAND_DISPLAY unset or not answering)"
[ -x build/wendra ] || serve "The desktop program is not built"
exec build/wendra "$@"
