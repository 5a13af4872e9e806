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

# The bar is the one menu row on a cyan background (SGR 46); each key must
# show at once, so the wait is short and never needs another key.
bar_on() {
  local row=$1 deadline=$((SECONDS + 3)) other ok
  while :; do
    ok=1
    for other in 8 9 10 11 12 15 16 18; do
      if capture_screen_with_colours | sed -n "${other}p" | grep -qF $'\e[46m'; then
        [ "$other" = "$row" ] || ok=0
      else
        [ "$other" = "$row" ] && ok=0
      fi
    done
    [ "$ok" = 1 ] && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
bar_on 8 || e2e_fail "the bar does not start on entry 1"
send_keys Up
bar_on 18 || e2e_fail "Up on the first entry does not wrap to Quit"
# One key at a time: the menu drops keys typed ahead of a bar move.
send_keys Down
bar_on 8 || e2e_fail "Down on Quit does not wrap to the first entry"
send_keys Down
bar_on 9 || e2e_fail "Down does not move the bar"
send_keys PageDown
sleep 0.2
bar_on 9 || e2e_fail "Page Down moved the bar"

# "C": the help screen over the menu; a key brings the menu back, bar on C.
send_keys c
wait_for_text "(Any Key To Continue)" || e2e_fail "no help screen"
send_keys x
wait_for_no_text "(Any Key To Continue)" || e2e_fail "the help screen stays"
wait_for_text "Menu Operations" || e2e_fail "no menu after the help screen"
bar_on 16 || e2e_fail "the bar is not on the entry just used"

send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
check_terminal_restored || e2e_fail "terminal left broken"
echo "main menu: ok"
