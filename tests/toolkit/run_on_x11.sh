#!/bin/sh
# Runs a test on a virtual X server under a window manager, so that its window is framed,
# placed and activated the way a desktop does it: later than the offscreen platform does, and
# with a frame whose size is known only once the window manager has put it on.
set -eu

for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "run_on_x11.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
server=""
manager=""
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and writes its number: tests may run side by side.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/server.log" &
server=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

openbox --sm-disable >"$work/manager.log" 2>&1 &
manager=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { cat "$work/manager.log" >&2; exit 1; }
    sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
