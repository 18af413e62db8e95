#!/usr/bin/env bash
# Sets everything up, builds, runs a bounded fuzzing of the .xlsx loader and of the
# writer and loader together (60 s each), then every test through ctest.
#
#   scripts/test.sh              the usual build (./build or $ZK_BUILD_DIR)
#   scripts/test.sh --sanitize   the whole suite under AddressSanitizer and
#                                UndefinedBehaviorSanitizer, built into ./build-asan (or
#                                $ZK_ASAN_BUILD_DIR); slow, and without the fuzzing, which
#                                has a sanitizer build of its own
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
for arg in "$@"; do
  case $arg in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
export QT_QPA_PLATFORM=offscreen
jobs=${ZK_JOBS:-$(nproc)}

if [ "$sanitize" = 1 ]; then
  "$root/scripts/setup.sh" --tests
  build=${ZK_ASAN_BUILD_DIR:-$root/build-asan}
  # Programs the build runs (the demo database, the lettering font) run sanitized too.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-suppressions=$root/scripts/asan.supp:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_FOLDERS_ONLY= -DZK_SANITIZE=ON \
    -DZK_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j"$jobs"
  cd "$build"
  ctest --output-on-failure -j"$jobs"
  exit
fi

"$root/scripts/setup.sh" --tests --fuzz
"$root/scripts/build.sh"
build=${ZK_BUILD_DIR:-$root/build}
# A line of figures for each fuzzing stage (runs, coverage), or the end of a failure.
ZK_FUZZ_SECONDS=${ZK_FUZZ_SECONDS:-60} "$root/scripts/fuzz.sh" 2>&1
cd "$build"
ctest --output-on-failure -j"$jobs"
