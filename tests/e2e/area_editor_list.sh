#!/usr/bin/env bash
# The area editor from the main menu in a real 80x25 terminal, on the demo
# BBS: the consistency check, the first page with the highlight, moving and
# paging, a tag written through, the help box, and the save on Escape that
# clears the tags and rewrites the settings table; back at the menu, Q ends
# the run with exit level 0.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
main=$DEMO_MAIN
areas=$(($(stat -c %s "$main/DATA/MBASES.DAT") / 272))

start_terminal || e2e_fail "the terminal did not start"
run_demo_menu || e2e_fail "no menu"
send_keys 2
wait_for_text "Multiple Message Base Editor" || e2e_fail "no editor"
wait_for_text "(?=Help)" || e2e_fail "no help hint"
screen_row 7 | grep -qE "^│ 1    General Chatter +Yes +30" || e2e_fail "area 1 not on line 1"
screen_row 8 | grep -qE "^│ 2    Sysop Announcements" || e2e_fail "area 2 not on line 2"

# The rows of the list; the bar is on one of them.
mapfile -t LIST_ROWS < <(seq 7 23)
only_cyan_row 7 "${LIST_ROWS[@]}" || e2e_fail "the highlight does not start on area 1"
send_keys Down
only_cyan_row 8 "${LIST_ROWS[@]}" || e2e_fail "Down does not move the highlight"
send_keys Space
wait_for_text "│■2    Sysop" || e2e_fail "Space does not tag area 2"
tag=$(dd if="$main/TARNBEK.DAT" bs=1 skip=$((261 + 257)) count=1 status=none | od -An -tu1 | tr -d ' ')
[ "$tag" = 1 ] || e2e_fail "the tag is not in TARNBEK.DAT at once ($tag)"

send_keys PageDown
if [ "$areas" -gt 17 ]; then
  wait_for_text "│ $areas " || e2e_fail "PgDn does not show the last area"
fi
send_keys PageUp
only_cyan_row 7 "${LIST_ROWS[@]}" || e2e_fail "PgUp does not go back to area 1"
send_keys ?
wait_for_text "Available Commands" || e2e_fail "no help box"
wait_for_text "(Any Key To Quit)" || e2e_fail "no help hint"
send_keys x
wait_for_no_text "Available Commands" || e2e_fail "the help box stays"
only_cyan_row 7 "${LIST_ROWS[@]}" || e2e_fail "the highlight moved with the help box"

send_keys Escape
wait_for_text "Menu Operations" || e2e_fail "Escape does not go back to the menu"
for k in $(seq 0 $((areas - 1))); do
  tag=$(dd if="$main/TARNBEK.DAT" bs=1 skip=$((k * 261 + 257)) count=1 status=none | od -An -tu1 | tr -d ' ')
  [ "$tag" = 0 ] || e2e_fail "area $((k + 1)) still tagged after the save"
done
# The table entry of area 2 names its file, by position.
name2=$(dd if="$main/DATA/MBASES.DAT" bs=1 skip=$((272 + 42)) count=8 status=none | tr -d '\0')
entry2=$(dd if="$main/TWITS.DAT" bs=1 skip=$((390 + 12 + 1)) count=8 status=none | tr -d '\0')
[ "${name2:0:${#entry2}}" = "$entry2" ] && [ -n "$entry2" ] ||
  e2e_fail "settings table entry 2 is '$entry2', not the file name of area 2"
grep -qF "Comparing MBASES.DAT and TARNBEK.DAT" "$main/TARNBEK.LOG" || e2e_fail "no check logged"
grep -qF "Saved Stored Data" "$main/TARNBEK.LOG" || e2e_fail "no save logged"

send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
check_terminal_restored || e2e_fail "terminal left broken"
echo "area editor list: ok"
