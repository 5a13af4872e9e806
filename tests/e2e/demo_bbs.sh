#!/usr/bin/env bash
# make_demo_bbs writes a whole demo BBS: the record files have their record
# sizes, the bases and *.MSG directories are there under mixed-case host
# names, and tarnbek starts in it (headless, drive C: mapped) and ends with 0.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
root="$E2E_DIR/demo"
main="$root/RG"

# No terminal in this test: a failure is its message alone.
e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}
size() { stat -c %s "$1"; }
expect_size() {
  [ -f "$1" ] || e2e_fail "missing $1"
  [ "$(size "$1")" = "$2" ] || e2e_fail "$1 is $(size "$1") bytes, not $2"
}
# expect_records file record-size at-least
expect_records() {
  [ -f "$1" ] || e2e_fail "missing $1"
  [ $(($(size "$1") % $2)) = 0 ] || e2e_fail "$1 ($(size "$1") bytes) is not whole $2-byte records"
  [ $(($(size "$1") / $2)) -ge "$3" ] || e2e_fail "$1 has fewer than $3 records"
}

"$BIN_DIR/make_demo_bbs" "$root" >/dev/null || e2e_fail "make_demo_bbs failed"

expect_size "$main/RENEGADE.DAT" 9471
expect_size "$main/DATA/STRING.DAT" 4166
expect_size "$main/DATA/Scheme.dat" 231
expect_size "$main/TWITS.DAT" 12952
expect_records "$main/DATA/MBASES.DAT" 272 20
expect_records "$main/DATA/Users.Dat" 512 12
expect_records "$main/TARNBEK.DAT" 261 20
[ $(($(size "$main/DATA/MBASES.DAT") / 272)) = $(($(size "$main/TARNBEK.DAT") / 261)) ] ||
  e2e_fail "TARNBEK.DAT and MBASES.DAT differ in areas"
hdrs=0
while IFS= read -r -d '' hdr; do
  expect_records "$hdr" 326 0
  hdrs=$((hdrs + 1))
done < <(find "$main/msgs" -iname '*.hdr' -print0)
[ "$hdrs" -ge 20 ] || e2e_fail "only $hdrs message bases"
expect_records "$main/msgs/EMAIL.HDR" 326 10
[ -f "$main/msgs/general.hdr" ] || e2e_fail "no lower-case base general.hdr"
[ "$(find "$main/NETMAIL" -name '*.MSG' | wc -l)" -ge 3 ] || e2e_fail "no netmail"
[ -f "$main/ECHO/Debate/1.MSG" ] || e2e_fail "no echomail *.MSG files"
head -c 36 "$main/ECHO/Debate/3.MSG" | grep -qa "Flame Warrior" || e2e_fail "no twit message"
[ "$(head -c 5 "$main/AREAS.BBS")" = "The L" ] || e2e_fail "no AREAS.BBS"

out=$(cd "$main" && TARNBEK_DRIVE_C="$root" "$TARNBEK" /N </dev/null 2>&1)
rc=$?
[ "$rc" = 0 ] || e2e_fail "tarnbek /N in the demo ended with $rc: $out"
grep -qF "Exiting With Errorlevel 0" <<<"$out" || e2e_fail "no exit line: $out"
grep -qF "Exiting With Errorlevel 0" "$main/TARNBEK.LOG" || e2e_fail "nothing logged"
echo "demo bbs: ok"
