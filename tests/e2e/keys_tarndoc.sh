#!/usr/bin/env bash
# TARNDOC with the raw key bytes of each real terminal, TERM set as that
# terminal sets it: PgDn and PgUp page, Down and Up scroll a line, and Home,
# End, F1 and sequences of other keys are ignored (the page stays, the viewer
# keeps running: none of them is taken for Escape).
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/terminals.bash"
e2e_init "$@"

source_dir=${TARN_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
bbs="$E2E_DIR/bbs"
mkdir -p "$bbs"
cp "$source_dir/doc/TARNBEK.DOC" "$bbs/TARNBEK.DOC" || e2e_fail "no doc/TARNBEK.DOC"
start_terminal || e2e_fail "the terminal did not start"

for name in "${TERMINALS[@]}"; do
  terminal_profile "$name" || e2e_fail "no profile $name"
  run_in_terminal -C "$bbs" env TERM="$P_TERM" "$TARNDOC"
  wait_for_text "The Sysop's Manual" || e2e_fail "$name: no first page"
  first=$(settled_screen)

  send_hex "$P_PGDN"
  wait_for_text "NO WARRANTY" || e2e_fail "$name: PgDn did not page"
  [[ "$(screen_row 2)" == Disclaimer* ]] || e2e_fail "$name: row 2 is not the Disclaimer heading"
  send_hex "$P_DOWN"
  wait_for_no_text "Disclaimer" || e2e_fail "$name: Down did not scroll"
  send_hex "$P_UP"
  wait_for_text "Disclaimer" || e2e_fail "$name: Up did not scroll back"
  [[ "$(screen_row 2)" == Disclaimer* ]] || e2e_fail "$name: Up did not scroll one line"
  page=$(settled_screen)

  pid=$(program_pid "$TARNDOC") || e2e_fail "$name: tarndoc is not running"
  send_hex_taken "$pid" "$P_HOME" "$P_END" "$P_F1" "${IGNORED_SEQUENCES[@]}" || e2e_fail "$name: the ignored keys were not read"
  still_running || e2e_fail "$name: an ignored key ended the viewer"
  [ "$(capture_screen)" = "$page" ] || e2e_fail "$name: an ignored key changed the page"

  send_hex "$P_PGUP"
  wait_for_text "The Sysop's Manual" || e2e_fail "$name: PgUp did not page back"
  wait_for_screen "$first" || e2e_fail "$name: PgUp did not bring the first page back"
  send_keys Escape
  rc=$(wait_for_exit) || e2e_fail "$name: tarndoc did not end on Escape"
  [ "$rc" = 0 ] || e2e_fail "$name: exit code $rc"
done
check_terminal_restored || e2e_fail "terminal left broken"
echo "keys in tarndoc: ok"
