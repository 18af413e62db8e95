#!/usr/bin/env bash
# Checks, without installing anything, that the run command sets up what opening and
# printing a built document needs on Debian: the desktop opener with what it needs to find
# the .xlsx handler, LibreOffice Calc with its desktop entry, and the font the print fit is
# measured against; and that the test group asks for nothing that conflicts with them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
# The run command calls setup.sh without groups: its packages are setup.sh's own list.
calls=$(grep -E '^[^#]*scripts/setup\.sh' "$root/scripts/run.sh" | sed 's/^[[:space:]]*//' || true)
if [ "$calls" != '"$root/scripts/setup.sh"' ]; then
  echo "run.sh does not call setup.sh without groups: $calls" >&2
  status=1
fi
run_list=$(bash "$root/scripts/setup.sh" --list)
for p in xdg-utils desktop-file-utils file libreoffice-calc fonts-crosextra-carlito; do
  if ! grep -qx "$p" <<<"$run_list"; then
    echo "the run command does not install $p" >&2
    status=1
  fi
done
all=$(bash "$root/scripts/setup.sh" --tests --fuzz --list)
if grep -qx "libreoffice-calc-nogui" <<<"$all"; then
  echo "libreoffice-calc-nogui conflicts with libreoffice-calc" >&2
  status=1
fi
dupes=$(sort <<<"$all" | uniq -d)
if [ -n "$dupes" ]; then
  echo "packages listed twice: $dupes" >&2
  status=1
fi
[ "$status" = 0 ] && echo "run command packages: ok"
exit $status
