#!/usr/bin/env bash
# Sets everything up, builds, and starts zk on the bundled example design.
# With ZK_RUN_BUILT=1 it skips the setup and the build and starts the program the build
# folder already holds (its tests do so: they neither install nor build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${ZK_RUN_BUILT:-}" != 1 ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" zk zk_demo_refdb zk_blanks zk_lettering_font
fi
build=${ZK_BUILD_DIR:-$root/build}

# The example's editors and designs are copied once into the build folder, so that saving
# a design from the program changes the copy, never the files in the repository.
example="$build/example"
if [ ! -f "$example/editors.json" ]; then
  mkdir -p "$example"
  cp -r "$root/examples/." "$example/"
fi
export ZK_EDITOR_REGISTRY=${ZK_EDITOR_REGISTRY:-$example/editors.json}

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/zk" "$@"
fi

# Nobody can see this screen: say so, and leave a picture of the first window.
# The virtual X server and the program run in sessions of their own, so that Ctrl+C and a
# closed terminal reach this script alone: it ends the program first and the server after
# it (a server that goes first leaves the program to die on a broken connection), then
# removes the folder with the server's screen and key.
shot="$build/zk-first-window.png"
screen_dir=$(mktemp -d)
xvfb_pid=
zk_pid=
step_pid=
finish() {
  trap '' INT HUP TERM # a second Ctrl+C does not cut the cleaning short
  if [ -n "$step_pid" ]; then
    kill "$step_pid" 2>/dev/null || true
    wait "$step_pid" 2>/dev/null || true
  fi
  if [ -n "$zk_pid" ]; then
    kill -TERM -- "-$zk_pid" 2>/dev/null || true # with whatever it started
    wait "$zk_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$screen_dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 129' HUP
trap 'exit 143' TERM
# A step of the script's own, run in the background: a signal is handled at once, not after
# the step, and Ctrl+C, which the step does not see, ends it with the script (finish).
step() {
  "$@" &
  step_pid=$!
  local status=0
  wait "$step_pid" || status=$?
  step_pid=
  return "$status"
}

rm -f "$shot"
echo "No display: zk runs on an invisible virtual X server (Xvfb) and waits for input there."
echo "A screenshot of its first window will be written to $shot."
echo "Press Ctrl+C to end it."

# The server picks a free display itself and names it once it takes clients; its key is a
# cookie for any display, as the number is not known before.
touch "$screen_dir/Xauthority"
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$(mcookie)" \
  | xauth -q -f "$screen_dir/Xauthority" nmerge -
setsid Xvfb -displayfd 3 -auth "$screen_dir/Xauthority" -nolisten tcp \
  -screen 0 1280x800x24 -dpi 96 -fbdir "$screen_dir" 3>"$screen_dir/display" 2>"$screen_dir/Xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -n "$(head -n 1 "$screen_dir/display" 2>/dev/null)" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "The virtual X server did not start:" >&2
    cat "$screen_dir/Xvfb.log" >&2
    exit 1
  fi
  step sleep 0.05
done
display=$(head -n 1 "$screen_dir/display")
if [ -z "$display" ]; then
  echo "The virtual X server did not take clients within 10 s." >&2
  exit 1
fi
export DISPLAY=":$display" XAUTHORITY="$screen_dir/Xauthority"

setsid "$build/bin/zk" "$@" &
zk_pid=$!
step sleep 5
if [ -f "$screen_dir/Xvfb_screen0" ] && step python3 "$root/scripts/xwd-to-png.py" "$screen_dir/Xvfb_screen0" "$shot"; then
  echo "Screenshot: $shot"
fi
status=0
wait "$zk_pid" || status=$?
zk_pid=
exit "$status"
