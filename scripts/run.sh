#!/usr/bin/env bash
# Sets everything up, builds, and starts zk on the bundled example design.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" zk zk_demo_refdb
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
  echo "No display: starting zk on a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/zk" "$@"
fi
exec "$build/bin/zk" "$@"
