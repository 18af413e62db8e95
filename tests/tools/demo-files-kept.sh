#!/usr/bin/env bash
# The build makes the demo reference database and the card-form template anew whenever
# their sources change, but puts them beside the program only where no such file is there:
# the database there holds the user's lists, failure rates and card values, the template
# may be the user's own. Such a file is kept byte for byte and untouched, however old it
# is, after the sources are touched and the build runs again, and after "clean"; deleting
# it and building brings the demo one back. No build leaves anything else in the program
# folder, nor a second name of a placed file that would keep the user's data after they
# delete it.
#
#   demo-files-kept.sh <source folder> <work folder> <cmake configure options>...
#
# Copies of data/ and tools/ (so that their sources can be touched) are built in the work
# folder against the libraries of the finished build (demo-files/CMakeLists.txt).
set -euo pipefail
source_dir=$1
work=$2
shift 2
rm -rf "$work"
mkdir -p "$work/src" "$work/user"
cp -r "$source_dir/data" "$source_dir/tools" "$work/src/"
build=$work/build
bin=$build/bin
files=(BAZA.mdb blanks.xlsx)
made=("$build/data/BAZA.mdb" "$build/tools/blanks.xlsx")
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
run() {
  echo "$(date +%T.%N) $*" >>"$work/build.log"
  if ! "$@" >>"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
  fi
}
make_demo_files() { run cmake --build "$build" -j2 --target zk_demo_refdb zk_blanks; }
same_as_users() { # <what happened>
  for f in "${files[@]}"; do
    if [ ! -e "$bin/$f" ]; then
      fail "$f was removed by $1"
    elif ! cmp -s "$work/user/$f" "$bin/$f"; then
      fail "$f was replaced by $1"
    elif [ "$(stat -c %.9Y "$work/user/$f")" != "$(stat -c %.9Y "$bin/$f")" ]; then
      fail "$f was written by $1"
    fi
  done
}
only_program_files() { # <what happened>
  local left
  left=$(cd "$bin" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
  [ "$left" = "BAZA.mdb blanks.xlsx " ] || fail "$1 left in bin/: $left"
  for f in "${files[@]}"; do
    [ ! -e "$bin/$f" ] || [ "$(stat -c %h "$bin/$f")" = 1 ] || fail "$1 left a second name of $f"
  done
}

run cmake -S "$source_dir/tests/tools/demo-files" -B "$build" -DZK_SOURCE_DIR="$source_dir" \
  -DZK_SOURCES="$work/src" "$@"
make_demo_files
for i in 0 1; do
  cmp -s "${made[i]}" "$bin/${files[i]}" || fail "the first build did not place the demo ${files[i]}"
done
only_program_files "the first build"

# An edit the program wrote into the database, a template of the user's; both older than
# anything the build has.
printf 'edited in the settings' >>"$bin/BAZA.mdb"
printf "the user's own template" >"$bin/blanks.xlsx"
touch -d '2001-02-03 04:05:06' "$bin/BAZA.mdb" "$bin/blanks.xlsx"
cp -p "$bin/BAZA.mdb" "$bin/blanks.xlsx" "$work/user/"
# What an earlier build may have left under the temporary names: a second name of the
# placed file, a broken copy.
ln "$bin/BAZA.mdb" "$bin/BAZA.mdb.part"
printf 'cut short' >"$bin/blanks.xlsx.part"
stamps=$(stat -c %.9Y "${made[@]}")
sleep 1
touch "$work/src/data/schema.sql" "$work/src/data/seed.sql"
make_demo_files
[ "$(stat -c %.9Y "${made[@]}")" != "$stamps" ] || fail "the touched sources did not make the demo files anew"
same_as_users "a build after the sources changed"
only_program_files "a build after the sources changed"

# Deleted, they come back as the demo ones.
rm "$bin/BAZA.mdb" "$bin/blanks.xlsx"
make_demo_files
for i in 0 1; do
  cmp -s "${made[i]}" "$bin/${files[i]}" || fail "a deleted ${files[i]} did not come back as the demo one"
done
only_program_files "a build after the files were deleted"

cp -p "$work/user/BAZA.mdb" "$work/user/blanks.xlsx" "$bin/"
run cmake --build "$build" --target clean
same_as_users "clean"

[ "$status" = 0 ] && echo "demo files beside the program: kept"
exit $status
