#!/usr/bin/env bash
# Builds the libFuzzer targets of the .xlsx files with clang (AddressSanitizer) into
# ./build-fuzz, only with the folders they need, and runs each for a bounded time
# (ZK_FUZZ_SECONDS, 60 by default): the loader on the seed corpus, then the writer and the
# loader together (what is saved must load back the same) on workbooks of real size.
# Prints each stage's figures (runs, coverage, largest input); on a failure the end of
# its output, and exits non-zero. Each stage's whole output is kept in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${ZK_FUZZ_SECONDS:-60}
corpus=$root/tests/platform/xlsx/fuzz/corpus

"$root/scripts/setup.sh" --fuzz
mkdir -p "$build"
if ! {
  cmake -S "$root" -B "$build" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" \
    -DZK_FOLDERS_ONLY="platform/text;platform/desktop;platform/spreadsheet;platform/xlsx" \
    -DZK_BUILD_BENCHMARKS=OFF -DZK_XLSX_FUZZER=ON &&
    cmake --build "$build" -j4 --target xlsx_load_fuzzer xlsx_roundtrip_fuzzer
} >"$build/fuzz-build.log" 2>&1; then
  tail -n 40 "$build/fuzz-build.log"
  exit 1
fi

# New inputs go to a scratch folder; the stored seeds stay as they are.
work=$(mktemp -d)
# The round trip saves and loads a file for every input: on a memory file system where
# there is one, so that the disk does not set the pace.
files=
for place in /dev/shm "${XDG_RUNTIME_DIR:-}"; do
  if [ -n "$place" ] && [ -d "$place" ] && [ -w "$place" ]; then
    files=$(mktemp -d -p "$place" zk-fuzz.XXXXXX) && break
  fi
done
[ -n "$files" ] || files=$(mktemp -d)
trap 'rm -rf "$work" "$files"' EXIT
mkdir "$work/load" "$work/roundtrip" "$work/roundtrip-seeds"
python3 "$root/tests/platform/xlsx/fuzz/roundtrip_seeds.py" "$work/roundtrip-seeds"
export QT_QPA_PLATFORM=offscreen

# stage NAME LOG WORKERS FUZZER ARGS...: runs one fuzzer (in WORKERS processes side by
# side, each for the whole time, when more than 1) and prints its figures.
stage() {
  local name=$1 log=$2 workers=$3
  shift 3
  local rc=0
  if [ "$workers" -gt 1 ]; then
    # Each worker writes its own log into the folder it starts in; libFuzzer copies every
    # one into its own output as the worker ends.
    local logs
    logs=$(mktemp -d -p "$work")
    (cd "$logs" && "$@" -print_final_stats=1 -jobs="$workers" -workers="$workers") >"$log" 2>&1 || rc=$?
  else
    "$@" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  fi
  # A worker that finds a fault ends alone; its report is in the log all the same.
  if [ "$rc" -ne 0 ] || grep -qE '^==[0-9]+==ERROR|^round trip: |Test unit written to' "$log"; then
    echo "$name: FAILED (whole output in $log)"
    grep -E -A 40 '^==[0-9]+==ERROR|^round trip: |deadly signal' "$log" | head -n 60 || tail -n 60 "$log"
    exit 1
  fi
  local runs cov corpus largest
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{ n += $1 } END { print n + 0 }')
  cov=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed -E 's/.* cov: ([0-9]+) .*/\1/' | sort -n | tail -n 1 || true)
  corpus=$(find "${@: -2}" -type f 2>/dev/null | wc -l)
  largest=$(find "${@: -2}" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -n 1 || true)
  echo "$name: $runs runs in $seconds s ($workers process(es)), cov: ${cov:-0}, corpus: $corpus inputs," \
    "largest ${largest:-0} bytes"
}

stage "fuzz load" "$build/fuzz-load.log" 1 \
  "$build/bin/xlsx_load_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -max_len=262144 -artifact_prefix="$build/" "$work/load" "$corpus"
# Inputs of full length from the start (libFuzzer would grow them a few bytes at a time),
# from seeds that make real workbooks. Every input saves and loads a whole package, which
# takes and gives back large zip buffers and a few threads: half the cores (up to 4) run it
# side by side, and the sanitizer neither fills each new block nor holds freed ones long
# (the loader's stage keeps its defaults).
workers=$(($(nproc) / 2))
workers=$((workers < 1 ? 1 : workers > 4 ? 4 : workers))
TMPDIR="$files" ASAN_OPTIONS=${ASAN_OPTIONS:-max_malloc_fill_size=0:quarantine_size_mb=16} \
  stage "fuzz round trip" "$build/fuzz-roundtrip.log" "$workers" \
  "$build/bin/xlsx_roundtrip_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -max_len=16384 -len_control=0 -artifact_prefix="$build/roundtrip-" "$work/roundtrip" "$work/roundtrip-seeds"
