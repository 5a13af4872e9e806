#!/usr/bin/env bash
# The area editor's list on the demo BBS with the raw key bytes of each real
# terminal, TERM set as that terminal sets it: Down, Up, PgDn and PgUp move
# the highlight; Home, End, F1 and sequences of other keys leave the list as
# it is (End is never taken for Escape, which would leave the editor).
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/terminals.bash"
e2e_init "$@"
make_demo
areas=$(($(stat -c %s "$DEMO_MAIN/DATA/MBASES.DAT") / 272))
[ "$areas" -gt 17 ] || e2e_fail "the demo BBS has only $areas areas"
start_terminal || e2e_fail "the terminal did not start"
mapfile -t LIST_ROWS < <(seq 7 23)

for name in "${TERMINALS[@]}"; do
  terminal_profile "$name" || e2e_fail "no profile $name"
  run_demo_menu TERM="$P_TERM" || e2e_fail "$name: no menu"
  send_keys 2
  wait_for_text "(?=Help)" || e2e_fail "$name: no editor"
  only_cyan_row 7 "${LIST_ROWS[@]}" || e2e_fail "$name: the highlight does not start on area 1"
  send_hex "$P_DOWN"
  only_cyan_row 8 "${LIST_ROWS[@]}" || e2e_fail "$name: Down does not move the highlight"
  send_hex "$P_UP"
  only_cyan_row 7 "${LIST_ROWS[@]}" || e2e_fail "$name: Up does not move the highlight"
  send_hex "$P_PGDN"
  wait_for_text "│ $areas " || e2e_fail "$name: PgDn does not show the last area"
  send_hex "$P_PGUP"
  wait_for_text "│ 1    General Chatter" || e2e_fail "$name: PgUp does not show area 1"
  only_cyan_row 7 "${LIST_ROWS[@]}" || e2e_fail "$name: PgUp does not go back to area 1"
  list=$(settled_screen)
  pid=$(program_pid "$TARNBEK") || e2e_fail "$name: no program running"
  send_hex_taken "$pid" "$P_HOME" "$P_END" "$P_F1" "${IGNORED_SEQUENCES[@]}" || e2e_fail "$name: the keys that do nothing were not read"
  [ "$(capture_screen)" = "$list" ] || e2e_fail "$name: a key that does nothing changed the list"
  send_keys Escape
  wait_for_text "Menu Operations" || e2e_fail "$name: Escape does not go back to the menu"
  send_keys q
  rc=$(wait_for_exit) || e2e_fail "$name: still running after q"
  [ "$rc" = 0 ] || e2e_fail "$name: exit level $rc"
done
check_terminal_restored || e2e_fail "terminal left broken"
echo "keys in the area editor's list: ok"
