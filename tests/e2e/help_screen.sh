#!/usr/bin/env bash
# tarnbek /? in a real 80x25 terminal: the backdrop and both panels with their
# glyphs and colours, a key ends it with exit level 0, the terminal works after.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNBEK" /?
wait_for_text "(Any Key To Continue)" || e2e_fail "no help screen"

[ "$(screen_row 1)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || e2e_fail "backdrop top edge"
screen_row 2 | grep -qF "█Tarnbek - v2.01 - For Use With Renegade BBS Software" ||
  e2e_fail "backdrop title"
screen_row 6 | grep -qF "┌─┤ Command-Line Options ├" || e2e_fail "options frame title"
screen_row 6 | grep -qF "┌─┤ Information ├" || e2e_fail "information frame title"
screen_row 9 | grep -qF "│ /P    Search *.MSG Files for Twits" || e2e_fail "the /P line"
screen_row 25 | grep -qE "^─ TARNBEK v2\.00 ─+ [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2}, [0-9]{4} ─$" ||
  e2e_fail "status row with the date"
# The switch in yellow (bright yellow, SGR 93), its description in cyan (36).
capture_screen_with_colours | sed -n 9p | grep -qF $'\e[93m/P    \e[36mSearch' ||
  e2e_fail "the /P line is not yellow and cyan"

send_keys x
rc=$(wait_for_exit) || e2e_fail "still running after a key"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
wait_for_text "Exiting With Errorlevel 0" || e2e_fail "no exit line"
check_terminal_restored || e2e_fail "terminal left broken"
echo "help screen: ok"
