#!/usr/bin/env bash
# Builds the libFuzzer targets of the .xlsx files with clang (AddressSanitizer) into
# ./build-fuzz, only with the folders they need, and runs each for a bounded time
# (ZK_FUZZ_SECONDS, 60 by default): the loader on the seed corpus, then the writer and the
# loader together (what is saved must load back the same). Exits non-zero on a failure.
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
cmake --build "$build" -j4 --target xlsx_load_fuzzer xlsx_roundtrip_fuzzer

# New inputs go to a scratch folder; the stored seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/load" "$work/roundtrip"
export QT_QPA_PLATFORM=offscreen
"$build/bin/xlsx_load_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -max_len=262144 -artifact_prefix="$build/" "$work/load" "$corpus"
"$build/bin/xlsx_roundtrip_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -max_len=16384 -artifact_prefix="$build/roundtrip-" "$work/roundtrip"
