#!/usr/bin/env bash
# Keys typed at a terminal are read one at a time, whatever TERM says and
# wherever standard output goes: with TERM=dumb (headless in the terminal)
# Escape alone leaves the area editor, and with standard output piped the
# menu takes q without an Enter, after one line on standard error that says
# where the screen goes. The terminal's modes come back however the run
# ends: normally, by a stop signal, by a fatal one.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
start_terminal || e2e_fail "the terminal did not start"

# The last line of the terminal that is not blank.
last_line() {
  capture_screen | grep -v '^ *$' | tail -n 1
}

wait_for_last_line() {
  local want=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(last_line)" = "$want" ]; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# 1. TERM=dumb: the menu and the area editor as plain lines; each key is taken
# as it is typed, and Escape alone leaves the editor for the menu.
run_in_terminal -C "$DEMO_MAIN" env TERM=dumb TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK"
wait_for_last_line " Q Quit; Exit Program" || e2e_fail "TERM=dumb: no menu: $(capture_screen)"
send_keys 2
wait_for_text "General Chatter" || e2e_fail "TERM=dumb: 2 alone did not open the editor: $(capture_screen)"
send_keys Escape
wait_for_last_line " Q Quit; Exit Program" ||
  e2e_fail "TERM=dumb: Escape alone did not leave the editor: $(capture_screen)"
send_keys q
rc=$(wait_for_exit) || e2e_fail "TERM=dumb: q alone did not end the menu"
[ "$rc" = 0 ] || e2e_fail "TERM=dumb: exit level $rc"
check_terminal_restored || e2e_fail "TERM=dumb: terminal left broken"

# 2. Standard output piped, standard input the terminal: one line on standard
# error, then the keys one at a time.
err=$E2E_DIR/err out=$E2E_DIR/out
run_in_terminal -C "$DEMO_MAIN" env TARNBEK_DRIVE_C="$DEMO_ROOT" bash -o pipefail -c \
  '"$1" 2>"$2" | cat >"$3"' _ "$TARNBEK" "$err" "$out"
deadline=$((SECONDS + E2E_TIMEOUT))
until grep -qF "Menu Operations" "$out" 2>/dev/null; do
  [ "$SECONDS" -ge "$deadline" ] && e2e_fail "piped: no menu in the output: $(cat "$out")"
  sleep 0.05
done
send_keys q
rc=$(wait_for_exit) || e2e_fail "piped: q alone did not end the menu"
[ "$rc" = 0 ] || e2e_fail "piped: exit level $rc"
grep -qxF "Exiting With Errorlevel 0" "$out" || e2e_fail "piped: no exit line: $(tail -3 "$out")"
[ "$(wc -l <"$err")" = 1 ] &&
  grep -qxF "tarnbek: standard output is not a terminal; the screen is written to it as plain lines, keys are read from this terminal one at a time" "$err" ||
  e2e_fail "piped: standard error says: $(cat "$err")"
check_terminal_restored || e2e_fail "piped: terminal left broken"

# 3. A stop signal and a fatal one, at the menu of a TERM=dumb run.
for signal in TERM SEGV; do
  run_in_terminal -C "$DEMO_MAIN" env TERM=dumb TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK"
  wait_for_last_line " Q Quit; Exit Program" || e2e_fail "SIG$signal: no menu"
  pid=$(program_pid "$TARNBEK") || e2e_fail "SIG$signal: no process"
  kill -"$signal" "$pid"
  rc=$(wait_for_exit) || e2e_fail "SIG$signal: still running"
  [ "$rc" != 0 ] || e2e_fail "SIG$signal: exit level 0"
  check_terminal_restored || e2e_fail "SIG$signal: terminal left broken"
done
echo "keys from a terminal: ok"
