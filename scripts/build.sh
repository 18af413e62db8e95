#!/usr/bin/env bash
# Configures and builds the project into ./build (or $ZK_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZK_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${ZK_BUILD_TYPE:-RelWithDebInfo} -DZK_FOLDERS_ONLY= >/dev/null
cmake --build "$build" -j"$(nproc)"
