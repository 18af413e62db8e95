#!/usr/bin/env bash
# Configures and builds the project into ./build (or $ZK_BUILD_DIR); arguments name the
# targets to build (all by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZK_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${ZK_BUILD_TYPE:-RelWithDebInfo} -DZK_FOLDERS_ONLY= >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
