#!/usr/bin/env bash
# Writes a fresh demo BBS under the build directory and starts tarnbek in its
# main directory, with drive C: mapped to the demo's root. Nothing outside the
# build directory is touched.
set -euo pipefail
build=${1:-build}
root="$build/demo"
rm -rf "$root"
"$build/make_demo_bbs" "$root"
cp doc/TARNBEK.DOC "$root/RG/TARNBEK.DOC"
cd "$root/RG"
export TARNBEK_DRIVE_C
TARNBEK_DRIVE_C=$(cd .. && pwd)
cat <<MSG
Demo BBS ready in $(pwd) (drive C: is $TARNBEK_DRIVE_C).
Try there, with TARNBEK_DRIVE_C set as above:
  ../../tarnbek            the menu          ../../tarndoc      the manual
  ../../tarnbek /P /N /D /B=ECHOSTAT.TXT </dev/null | cat        a nightly run, headless
MSG
exec ../../tarnbek "$@"
