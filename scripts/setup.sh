#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: only missing packages are installed, with one 'apt-get update' first.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
  libxlsxwriter-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The window tests read the requests the program sends the X server (RECORD).
  libxcb-record0-dev
  python3-openpyxl
  xvfb xauth
  # The program's own needs at run time: a free ISO 3098 lettering font standing in for the
  # document font ISOCPEUR (the build completes it with fontTools), and Qt's Russian texts
  # for its standard buttons and dialogs.
  fonts-osifont python3-fonttools qt6-translations-l10n
  # Opening and printing what it builds: the desktop opener the program hands a saved
  # workbook to (xdg-open, which finds the .xlsx handler through the desktop database and
  # the file's type), LibreOffice Calc with its desktop entry as that handler (it also
  # prints the tests' PDFs; the -nogui build has no entry and conflicts with it), and
  # Carlito, the metric twin of the workbooks' standard font, whose digit width the print
  # fit's column widths are measured against.
  xdg-utils desktop-file-utils file libreoffice-calc fonts-crosextra-carlito
)
list_only=0
# Extra groups are asked for by the scripts that need them (tests, fuzzing); --list prints
# the packages and installs nothing.
for extra in "$@"; do
  case "$extra" in
    # openbox: the window manager some window tests run under (tests/support/with-window-manager.sh);
    # x11-utils: xprop, which reads what the window manager allows on a window, and xmessage,
    # another program's window that takes the keyboard from the program's.
    # python3-pil: openpyxl needs it to put a picture into a user's workbook made for a test.
    --tests) packages+=(poppler-utils clang-format fontconfig openbox x11-utils python3-pil) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --list) list_only=1 ;;
    *) echo "usage: $0 [--tests] [--fuzz] [--list]" >&2; exit 2 ;;
  esac
done
if [ "$list_only" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
