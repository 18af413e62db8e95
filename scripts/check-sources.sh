#!/usr/bin/env bash
# Source checks run with the tests: every C++ file formatted as .clang-format says, and no
# file including a folder above its own layer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0
if ! git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format --dry-run -Werror; then
  echo "Unformatted files: run 'clang-format -i' on the files named above." >&2
  status=1
fi
python3 scripts/check-layers.py || status=1
exit $status
