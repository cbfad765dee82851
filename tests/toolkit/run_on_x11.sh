#!/bin/sh
# Runs a test on a virtual X server under a window manager, so that its window is framed,
# placed and activated the way a desktop does it: later than the offscreen platform does, and
# with a frame whose size is known only once the window manager has put it on.
set -eu

for tool in Xvfb openbox; do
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

# Polls for up to 30 s, KIVO_TIMEOUT_SCALE times that in the sanitizer build, until the file
# $1 is there and not empty; otherwise shows the log $2 and fails.
await_file() {
    tries=0
    until [ -s "$1" ]; do
        tries=$((tries + 1))
        [ "$tries" -le $((300 * ${KIVO_TIMEOUT_SCALE:-1})) ] || { cat "$2" >&2; exit 1; }
        sleep 0.1
    done
}

# The server picks a free display itself and writes its number: tests may run side by side.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/server.log" &
server=$!
await_file "$work/display" "$work/server.log"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# Openbox runs its start-up command once it manages windows and has bound its keys.
openbox --sm-disable --startup "sh -c 'echo ready >$work/manager-ready'" \
    >"$work/manager.log" 2>&1 &
manager=$!
await_file "$work/manager-ready" "$work/manager.log"

QT_QPA_PLATFORM=xcb "$@"
