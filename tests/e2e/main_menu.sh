#!/usr/bin/env bash
# The main menu in a real 80x25 terminal: drawn with its panel and entries,
# the bar moves at once on a key and wraps, an entry runs and the menu comes
# back with the bar kept, Q ends the run with exit level 0.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu"

screen_row 7 | grep -qF "┤ Multitasking ├" || e2e_fail "panel title"
screen_row 8 | grep -qF "[■]  None" || e2e_fail "None is not marked"
screen_row 20 | grep -qF "[■]  Loaded" || e2e_fail "SHARE is not marked loaded"
screen_row 8 | grep -qF " 1 Edit Twit Listing" || e2e_fail "entry 1"
screen_row 12 | grep -qF " 5 Automatically Post Text File" || e2e_fail "entry 5"
screen_row 18 | grep -qF " Q Quit; Exit Program" || e2e_fail "entry Q"

# The rows of the menu entries; the bar is on one of them.
MENU_ROWS=(8 9 10 11 12 15 16 18)
only_cyan_row 8 "${MENU_ROWS[@]}" || e2e_fail "the bar does not start on entry 1"
send_keys Up
only_cyan_row 18 "${MENU_ROWS[@]}" || e2e_fail "Up on the first entry does not wrap to Quit"
# One key at a time: the menu drops keys typed ahead of a bar move.
send_keys Down
only_cyan_row 8 "${MENU_ROWS[@]}" || e2e_fail "Down on Quit does not wrap to the first entry"
send_keys Down
only_cyan_row 9 "${MENU_ROWS[@]}" || e2e_fail "Down does not move the bar"
pid=$(program_pid "$TARNBEK") || e2e_fail "no program running"
before=$(bytes_read "$pid")
send_keys PageDown
wait_for_keys_taken "$pid" "$before" || e2e_fail "Page Down was not read"
only_cyan_row 9 "${MENU_ROWS[@]}" || e2e_fail "Page Down moved the bar"

# "C": the help screen over the menu; a key brings the menu back, bar on C.
send_keys c
wait_for_text "(Any Key To Continue)" || e2e_fail "no help screen"
send_keys x
wait_for_no_text "(Any Key To Continue)" || e2e_fail "the help screen stays"
wait_for_text "Menu Operations" || e2e_fail "no menu after the help screen"
only_cyan_row 16 "${MENU_ROWS[@]}" || e2e_fail "the bar is not on the entry just used"

send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
check_terminal_restored || e2e_fail "terminal left broken"
echo "main menu: ok"
