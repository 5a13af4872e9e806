#!/usr/bin/env bash
# An AREAS.BBS import from the menu in a real terminal: the file name typed
# into the prompt, the placeholder areas filled in file order with a final
# backslash added to the path, the other areas untouched, the menu back.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")

# Three areas: placeholders at records 0 and 2, a real area between them.
mbases="$bbs/DATA/MBASES.DAT"
head -c $((3 * 272)) /dev/zero >"$mbases"
put_pstring "$mbases" 41 NEWBOARD
put_pstring "$mbases" $((272 + 0)) "General Chat"
put_pstring "$mbases" $((272 + 41)) GENERAL
put_pstring "$mbases" $((544 + 41)) NEWBOARD
cp "$mbases" "$E2E_DIR/before.dat"
# As a current tosser writes it: comments first, LF line ends, no final
# separator on one path.
printf '%s\n' "; AREAS.BBS written by a tosser" "" "Default origin ! Sysop Name" \
  'C:\FIDO\CHAT\ FIDO_CHAT 1:100/200' "; between areas" 'C:\FIDO\LINUX  LINUX' \
  'C:\FIDO\EXTRA\ EXTRA' >"$bbs/AREAS.BBS"

start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu"
send_keys 3
wait_for_text "Import AREAS.BBS" || e2e_fail "no import prompt"
wait_for_text "File Name? :" || e2e_fail "no file name question"
type_text "areas.bbs"
wait_for_text "AREAS.BBS" || e2e_fail "the typed name does not show upper-cased"
send_keys Enter
wait_for_no_text "File Name? :" || e2e_fail "the prompt stays"
# The counts, for two seconds; the log names each line passed over.
wait_for_text "Imported 2 Lines, Passed Over 5." || e2e_fail "no notice with the counts"
wait_for_no_text "Passed Over 5." || e2e_fail "the notice stays"
wait_for_text "Menu Operations" || e2e_fail "no menu after the import"
send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"

# pstring FILE OFFSET: the length-prefixed string there.
pstring() {
  local length
  length=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$length" status=none
}
[ "$(pstring "$mbases" 0)" = FIDO_CHAT ] || e2e_fail "record 0 name: $(pstring "$mbases" 0)"
[ "$(pstring "$mbases" 41)" = FIDO_CHA ] || e2e_fail "record 0 file name"
[ "$(pstring "$mbases" 50)" = 'C:\FIDO\CHAT\' ] || e2e_fail "record 0 path"
[ "$(pstring "$mbases" 544)" = LINUX ] || e2e_fail "record 2 name: $(pstring "$mbases" 544)"
[ "$(pstring "$mbases" $((544 + 50)))" = 'C:\FIDO\LINUX\' ] || e2e_fail "record 2 path"
cmp -s <(dd if="$mbases" bs=272 skip=1 count=1 status=none) \
  <(dd if="$E2E_DIR/before.dat" bs=272 skip=1 count=1 status=none) ||
  e2e_fail "record 1 changed"
[ "$(stat -c %s "$mbases")" = $((3 * 272)) ] || e2e_fail "MBASES.DAT changed size"
check_terminal_restored || e2e_fail "terminal left broken"
echo "areas import: ok"
