#!/usr/bin/env bash
# Sets everything up, builds, and starts zk on the bundled example design.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" zk zk_demo_refdb zk_blanks zk_lettering_font
build=${ZK_BUILD_DIR:-$root/build}

# The example's editors and designs are copied once into the build folder, so that saving
# a design from the program changes the copy, never the files in the repository.
example="$build/example"
if [ ! -f "$example/editors.json" ]; then
  mkdir -p "$example"
  cp -r "$root/examples/." "$example/"
fi
export ZK_EDITOR_REGISTRY=${ZK_EDITOR_REGISTRY:-$example/editors.json}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Nobody can see this screen: say so, and leave a picture of the first window.
  shot="$build/zk-first-window.png"
  screen_dir=$(mktemp -d)
  trap 'rm -rf "$screen_dir"' EXIT
  rm -f "$shot"
  echo "No display: zk runs on an invisible virtual X server (xvfb-run) and waits for input there."
  echo "A screenshot of its first window will be written to $shot."
  echo "Press Ctrl+C to end it."
  xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96 -fbdir $screen_dir" "$build/bin/zk" "$@" &
  zk_pid=$!
  trap 'kill "$zk_pid" 2>/dev/null; wait "$zk_pid" 2>/dev/null; rm -rf "$screen_dir"; exit 130' INT TERM
  sleep 5
  if [ -f "$screen_dir/Xvfb_screen0" ] && python3 "$root/scripts/xwd-to-png.py" "$screen_dir/Xvfb_screen0" "$shot"; then
    echo "Screenshot: $shot"
  fi
  wait "$zk_pid"
  exit $?
fi
exec "$build/bin/zk" "$@"
