#!/usr/bin/env bash
# In a terminal whose TERM is unset, "dumb" or unknown, the programs run
# headless and say so in one line on standard error, with what to set.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
empty="$E2E_DIR/empty"
mkdir -p "$empty"
start_terminal || e2e_fail "the terminal did not start"

check() {
  local label=$1 want=$2
  shift 2
  rm -f "$E2E_DIR/err"
  # TARNDOC without its manual ends at once; its message goes to standard output.
  run_in_terminal -C "$empty" bash -c '"$@" 2>"'"$E2E_DIR/err"'"' _ "$@"
  rc=$(wait_for_exit) || e2e_fail "$label: tarndoc did not end"
  [ "$rc" = 0 ] || e2e_fail "$label: exit code $rc"
  wait_for_text "TARNBEK.DOC Not Found or Invalid..." || e2e_fail "$label: no headless output"
  # Besides the line that names where the manual was looked for.
  [ "$(grep -vc "TARNBEK.DOC" "$E2E_DIR/err")" = 1 ] ||
    e2e_fail "$label: not one line on standard error"
  grep -qF "tarndoc: $want; running headless" "$E2E_DIR/err" ||
    e2e_fail "$label: standard error says: $(cat "$E2E_DIR/err")"
  grep -qF "set TERM to the terminal's type, for example TERM=xterm-256color" "$E2E_DIR/err" ||
    e2e_fail "$label: does not say what to set"
}
check unset "TERM is not set" env -u TERM "$TARNDOC"
check dumb "TERM=dumb cannot show a full screen" env TERM=dumb "$TARNDOC"
check unknown "TERM=no-such-terminal is not a terminal type known to terminfo" \
  env TERM=no-such-terminal "$TARNDOC"

# With a usable TERM, nothing is said of the terminal.
rm -f "$E2E_DIR/err"
run_in_terminal -C "$empty" bash -c '"$@" 2>"'"$E2E_DIR/err"'"' _ "$TARNDOC"
wait_for_exit >/dev/null || e2e_fail "tarndoc did not end"
! grep -q "running headless" "$E2E_DIR/err" ||
  e2e_fail "standard error with a usable TERM: $(cat "$E2E_DIR/err")"
check_terminal_restored || e2e_fail "terminal left broken"
echo "no terminal type: ok"
