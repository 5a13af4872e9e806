#!/usr/bin/env bash
# Writes a fresh demo BBS under the build directory and starts tarnbek in its
# main directory, with drive C: mapped to the demo's root. Nothing outside the
# build directory is touched.
set -euo pipefail
build=${1:-build}
if [ $# -gt 0 ]; then shift; fi  # the rest goes to tarnbek
root="$build/demo"
rm -rf "$root"
"$build/make_demo_bbs" "$root"
if [ -f doc/TARNBEK.DOC ]; then
  cp doc/TARNBEK.DOC "$root/RG/TARNBEK.DOC"
else
  echo "Note: doc/TARNBEK.DOC is missing, so the demo has no manual for tarndoc." >&2
fi
cd "$root/RG"
export TARNBEK_DRIVE_C
TARNBEK_DRIVE_C=$(cd .. && pwd)
cat <<MSG
Demo BBS ready in $(pwd) (drive C: is $TARNBEK_DRIVE_C).
Try there, with TARNBEK_DRIVE_C set as above:
  ../../tarnbek            the menu          ../../tarndoc      the manual
  ../../tarnbek /P /N /D /B=ECHOSTAT.TXT </dev/null | cat        a nightly run, headless
Twits on the list: FLAME WARRIOR, CAPS LOCK KID, BARGAIN BARON. AREAS.BBS waits
for the import; the log is TARNBEK.LOG.
MSG
exec ../../tarnbek "$@"
