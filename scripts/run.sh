#!/usr/bin/env bash
# Sets everything up, builds, and starts zk on the bundled example design.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${ZK_BUILD_DIR:-$root/build}
# The example's running editors are listed in its registry file.
export ZK_EDITOR_REGISTRY=${ZK_EDITOR_REGISTRY:-$root/examples/editors.json}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting zk on a virtual X server (xvfb-run)."
  exec xvfb-run -a "$build/bin/zk" "$@"
fi
exec "$build/bin/zk" "$@"
