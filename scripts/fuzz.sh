#!/usr/bin/env bash
# Builds the libFuzzer target of the .xlsx loader with clang (AddressSanitizer) into
# ./build-fuzz, only with the folders it needs, and runs it on the seed corpus for a
# bounded time (ZK_FUZZ_SECONDS, at most 60 by default). Exits non-zero on a crash.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${ZK_FUZZ_SECONDS:-60}
corpus=$root/tests/platform/xlsx/fuzz/corpus

"$root/scripts/setup.sh" --fuzz
cmake -S "$root" -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" \
  -DZK_FOLDERS_ONLY="platform/text;platform/desktop;platform/spreadsheet;platform/xlsx" \
  -DZK_BUILD_BENCHMARKS=OFF -DZK_XLSX_FUZZER=ON >/dev/null
cmake --build "$build" -j4 --target xlsx_load_fuzzer

# New inputs go to a scratch folder; the stored seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/bin/xlsx_load_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -max_len=262144 -artifact_prefix="$build/" "$work" "$corpus"
