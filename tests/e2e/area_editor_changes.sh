#!/usr/bin/env bash
# The area editor writing the BBS's files, in a real 80x25 terminal on the
# demo BBS: a description and "Days To Delete Msgs" changed on the
# single-area form, then a tagged area deleted without its files. Afterwards
# MBASES.DAT has one area less and the new description, the settings table
# holds the new days, and the deleted area's message base is still on disk.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
main=$DEMO_MAIN
areas=$(($(stat -c %s "$main/DATA/MBASES.DAT") / 272))
pstring() {  # file offset: the length-prefixed string there
  local len
  len=$(dd if="$1" bs=1 skip="$2" count=1 status=none | od -An -tu1 | tr -d ' ')
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$len" status=none
}
int16() {  # file offset: the signed 16-bit number there
  local v
  v=$(dd if="$1" bs=1 skip="$2" count=2 status=none | od -An -tu2 | tr -d ' ')
  [ "$v" -ge 32768 ] && v=$((v - 65536))
  echo "$v"
}
name2=$(pstring "$main/DATA/MBASES.DAT" $((272 + 41)))
base2=$(find "$main/msgs" -maxdepth 1 -iname "$name2.hdr" | head -1)
[ -n "$base2" ] || e2e_fail "the demo has no base for area 2 ($name2)"

start_terminal || e2e_fail "the terminal did not start"
run_demo_menu || e2e_fail "no menu"
send_keys 2
wait_for_text "(?=Help)" || e2e_fail "no editor"

send_keys v
wait_for_text "View/Modify One Area" || e2e_fail "no single-area form"
wait_for_text "P.  Days To Delete Msgs" || e2e_fail "no field P"
send_keys a
type_text "Harbour Lounge"
send_keys Enter
wait_for_text "Harbour Lounge" || e2e_fail "the new description is not shown"
send_keys p
type_text "21"
send_keys Enter
wait_for_row 22 "P\.  Days To Delete Msgs +21" || e2e_fail "days not shown"
send_keys q
wait_for_text "(?=Help)" || e2e_fail "q does not go back to the list"
screen_row 7 | grep -qE "^│ 1    Harbour Lounge +Yes +21" || e2e_fail "the list row is not updated"
[ "$(pstring "$main/DATA/MBASES.DAT" 0)" = "Harbour Lounge" ] ||
  e2e_fail "MBASES.DAT does not have the description at once"

# The list drops keys typed ahead of its redraw, as the BBS's own screens
# do: Space waits until the highlight has moved.
mapfile -t LIST_ROWS < <(seq 7 23)
send_keys Down
only_cyan_row 8 "${LIST_ROWS[@]}" || e2e_fail "Down does not move the highlight"
send_keys Space
wait_for_text "│■2 " || e2e_fail "area 2 not tagged"
send_keys d
wait_for_text "Delete All Files And Directories?" || e2e_fail "no question"
send_keys n
wait_for_text "│ 2    Tech Talk" || e2e_fail "the list does not show the areas after the deletion"
send_keys Escape
wait_for_text "Menu Operations" || e2e_fail "Escape does not go back to the menu"

[ $(($(stat -c %s "$main/DATA/MBASES.DAT") / 272)) = $((areas - 1)) ] ||
  e2e_fail "MBASES.DAT does not have one area less"
[ $(($(stat -c %s "$main/TARNBEK.DAT") / 261)) = $((areas - 1)) ] ||
  e2e_fail "TARNBEK.DAT does not match MBASES.DAT"
[ -e "$main/DATA/MBASES.DA1" ] && e2e_fail "MBASES.DA1 left behind"
[ -f "$base2" ] || e2e_fail "the answer was No, but $base2 is gone"
[ "$(int16 "$main/TWITS.DAT" $((390 + 10)))" = 21 ] || e2e_fail "the table does not hold 21 days"
grep -qF "Re-Built MBASES.DAT" "$main/TARNBEK.LOG" || e2e_fail "no rebuild logged"

send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
check_terminal_restored || e2e_fail "terminal left broken"
echo "area editor changes: ok"
