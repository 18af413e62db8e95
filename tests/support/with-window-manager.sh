#!/usr/bin/env bash
# with-window-manager.sh <program> [arguments...]
#   Runs the program on the X display in DISPLAY under openbox, as on a user's desktop: the
#   window manager frames the program's windows, places them and may frame them late. It
#   is started first and the program only once it manages the screen; it ends with the
#   program, whose exit status is the script's. Its process id is in ZK_WM_PID, for tests
#   that hold it up (SIGSTOP) to see a window framed late.
set -u
state=$(mktemp -d)
wm=
finish() {
  if [ -n "$wm" ]; then
    # A test that held the window manager up may have been ended before it let it go.
    kill -CONT "$wm" 2>/dev/null
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
  fi
  rm -rf "$state"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Its own folders: no user's configuration changes how it frames, and it leaves nothing.
XDG_CONFIG_HOME=$state XDG_CACHE_HOME=$state XDG_DATA_HOME=$state \
  openbox --sm-disable --startup "touch $state/up" 2>"$state/log" &
wm=$!
for _ in $(seq 1 200); do
  [ -e "$state/up" ] && break
  if ! kill -0 "$wm" 2>/dev/null; then
    echo "openbox did not start:" >&2
    cat "$state/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -e "$state/up" ]; then
  echo "openbox did not take the screen within 10 s" >&2
  exit 1
fi
ZK_WM_PID=$wm "$@"
