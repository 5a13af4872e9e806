#!/usr/bin/env bash
# Writes a fresh demo BBS under the build directory and starts tarnbek in its
# main directory, with drive C: mapped to the demo's root. Nothing outside the
# build directory is touched. The hints it prints work pasted as they are,
# from any directory.
# Usage: tools/run_demo.sh [BUILD_DIR [SWITCH...]]   (make demo); the switches go to tarnbek.
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;; esac
set -euo pipefail
build=${1:-build}
if [ $# -gt 0 ]; then shift; fi  # the rest goes to tarnbek
build=$(cd "$build" && pwd)
root="$build/demo"
rm -rf "$root"
written=$("$build/make_demo_bbs" "$root")
sysop=$(sed -n 's/^The sysop'\''s user name: //p' <<<"$written")
if [ -f doc/TARNBEK.DOC ]; then
  cp doc/TARNBEK.DOC "$root/RG/TARNBEK.DOC"
else
  echo "Note: doc/TARNBEK.DOC is missing, so the demo has no manual for tarndoc." >&2
fi
main="$root/RG"
# One hint line: a subshell in the demo's main directory, drive C: mapped.
hint() {
  printf '  (cd %q && TARNBEK_DRIVE_C=%q %s)\n' "$main" "$root" "$1"
}
tarnbek=$(printf '%q' "$build/tarnbek")
cat <<MSG
Demo BBS ready in $main (drive C: is $root).
The demo sysop's user name is "$sysop": use it as -F=${sysop// /_} to try the auto-post.
Each line below works pasted as it is, from any directory:
$(hint "$tarnbek")
$(hint "$(printf '%q' "$build/tarndoc")")
$(hint "$tarnbek /P /N /D /B=ECHOSTAT.TXT </dev/null; echo \"exit level \$?\"")
$(hint "$tarnbek /A=NEWS.TXT /TP=GENERAL -T=All -F=${sysop// /_} -S=Weekly_News </dev/null; echo \"exit level \$?\"")
The first starts the menu, the second the manual, the third a nightly run
without a terminal (headless), the fourth posts NEWS.TXT in General Chatter.
Twits on the list: FLAME WARRIOR, CAPS LOCK KID, BARGAIN BARON. AREAS.BBS waits
for the import; the log is TARNBEK.LOG.
MSG
cd "$main"
export TARNBEK_DRIVE_C="$root"
exec "$build/tarnbek" "$@"
