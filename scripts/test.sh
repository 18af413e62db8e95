#!/usr/bin/env bash
# Sets everything up, builds, runs a bounded fuzzing of the .xlsx loader, then every test
# through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests --fuzz
"$root/scripts/build.sh"
build=${ZK_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
ZK_FUZZ_SECONDS=${ZK_FUZZ_SECONDS:-60} "$root/scripts/fuzz.sh" 2>&1 | tail -n 5
cd "$build"
ctest --output-on-failure -j"$(nproc)"
