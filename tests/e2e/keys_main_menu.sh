#!/usr/bin/env bash
# The main menu and the line editor with the raw key bytes of each real
# terminal, TERM set as that terminal sets it. The bar moves on Up and Down
# and wraps; Home, End, PgUp, PgDn, F1 and sequences of other keys leave it
# where it is and never end the menu. In the line editor (the log file name
# on the logging-levels screen) Home and End move the cursor: "LOG.TXT",
# Home, "X", End, "Y" gives "XLOG.TXTY".
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/terminals.bash"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
MENU_ROWS=(8 9 10 11 12 15 16 18)

for name in "${TERMINALS[@]}"; do
  terminal_profile "$name" || e2e_fail "no profile $name"
  run_in_terminal -C "$bbs" env TERM="$P_TERM" "$TARNBEK"
  wait_for_text "Menu Operations" || e2e_fail "$name: no menu"
  only_cyan_row 8 "${MENU_ROWS[@]}" || e2e_fail "$name: the bar does not start on entry 1"
  send_hex "$P_UP"
  only_cyan_row 18 "${MENU_ROWS[@]}" || e2e_fail "$name: Up does not wrap to Quit"
  send_hex "$P_DOWN"
  only_cyan_row 8 "${MENU_ROWS[@]}" || e2e_fail "$name: Down does not wrap to entry 1"
  send_hex "$P_DOWN"
  only_cyan_row 9 "${MENU_ROWS[@]}" || e2e_fail "$name: Down does not move the bar"
  pid=$(program_pid "$TARNBEK") || e2e_fail "$name: no program running"
  send_hex_taken "$pid" "$P_HOME" "$P_END" "$P_PGUP" "$P_PGDN" "$P_F1" "${IGNORED_SEQUENCES[@]}" || e2e_fail "$name: the keys that do nothing were not read"
  still_running || e2e_fail "$name: a key that does nothing ended the menu"
  only_cyan_row 9 "${MENU_ROWS[@]}" || e2e_fail "$name: a key that does nothing moved the bar"

  send_keys l
  wait_for_text "Set Logging Levels" || e2e_fail "$name: no logging-levels screen"
  send_keys_taken "$TARNBEK" 6 || e2e_fail "$name: 6 was not taken"
  type_text "LOG.TXT"
  wait_for_text "LOG.TXT░" || e2e_fail "$name: typing does not show in the field"
  send_hex "$P_HOME"
  wait_for_cursor_column 46 || e2e_fail "$name: Home did not go to the field's start"
  type_text "X"
  wait_for_text "XLOG.TXT░" || e2e_fail "$name: X was not put at the start"
  send_hex "$P_END"
  wait_for_cursor_column 54 || e2e_fail "$name: End did not go to the text's end"
  type_text "Y"
  send_keys Enter
  wait_for_text "XLOG.TXTY │" || e2e_fail "$name: Home and End did not move in the field"
  send_keys_taken "$TARNBEK" 6 || e2e_fail "$name: 6 was not taken again"
  send_keys C-y
  send_keys Enter
  wait_for_no_text "XLOG.TXTY" || e2e_fail "$name: the log file name was not emptied"
  send_keys Escape
  wait_for_no_text "Set Logging Levels" || e2e_fail "$name: Escape did not leave the screen"
  wait_for_text "Menu Operations" || e2e_fail "$name: no menu after the logging levels"
  send_keys q
  rc=$(wait_for_exit) || e2e_fail "$name: still running after q"
  [ "$rc" = 0 ] || e2e_fail "$name: exit level $rc"
done
check_terminal_restored || e2e_fail "terminal left broken"
echo "keys in the main menu and the line editor: ok"
