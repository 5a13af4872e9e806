#!/usr/bin/env bash
# Without UTF-8 (LANG=C) the screen is drawn in ASCII that stays readable:
# frames of + - = |, the backdrop of ":", a tag mark "*", and an edit field
# whose empty part is "." (not a wall of "#").
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" env LANG=C LC_ALL=C "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu"
screen_row 7 | grep -qF "::+-+ Multitasking +-+:::" || e2e_fail "panel frame or backdrop"
screen_row 8 | grep -qF "| [*]  None" || e2e_fail "the mark of None"
send_keys l
wait_for_text "Set Logging Levels" || e2e_fail "no logging-levels screen"
send_keys 6
wait_for_text "Log File Name       ............ |" || e2e_fail "the empty field is not dots"
# The screen drops keys typed ahead before it waits again.
send_keys_taken "$TARNBEK" Escape || e2e_fail "Escape was not taken in the field"
send_keys Escape
wait_for_no_text "Set Logging Levels" || e2e_fail "Escape did not leave the screen"
send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
check_terminal_restored || e2e_fail "terminal left broken"
echo "ascii screen: ok"
