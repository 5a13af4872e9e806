#!/usr/bin/env bash
# A headless /B= run on a BBS whose area names hold CR, LF, BS, BEL and an
# escape sequence: the report on standard output keeps each name on its
# one line, with the control bytes as their glyphs, and nothing raw.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
area() {  # one 272-byte MBASES.DAT record: description, file name
  local record=$E2E_DIR/record
  head -c 272 /dev/zero >"$record"
  put_pstring "$record" 0 "$1"
  put_pstring "$record" 41 "$2"
  cat "$record" >>"$bbs/DATA/MBASES.DAT"
  : >"$bbs/MSGS/$2.HDR"
}
area 'First' ONE
area 'CR\rLF\nBS\bBEL\aESC\033]2;T\a!' TWO
area 'Last' THREE
(cd "$bbs" && "$TARNBEK" /B=BULL.TXT </dev/null >"$E2E_DIR/out" 2>&1)
rc=$?
[ "$rc" = 0 ] || e2e_fail "exit status $rc: $(cat "$E2E_DIR/out")"
grep -qxF 'First: 0 messages' "$E2E_DIR/out" || e2e_fail "no line of the first area: $(cat "$E2E_DIR/out")"
grep -qxF 'CR♪LF◙BS◘BEL•ESC←]2;T•!: 0 messages' "$E2E_DIR/out" ||
  e2e_fail "the second area is not one line: $(cat "$E2E_DIR/out")"
grep -qxF 'Last: 0 messages' "$E2E_DIR/out" || e2e_fail "the last area is not on its own line"
LC_ALL=C grep -q $'[\x01-\x08\x0b\x0c\x0e-\x1f]' "$E2E_DIR/out" && e2e_fail "a raw control byte reached standard output"
echo "hostile bulletin names headless: ok"
