#!/usr/bin/env bash
# Killed by a signal in the middle of its menu, tarnbek still gives the
# terminal back as the shell needs it, and dies of that signal.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
for signal in TERM HUP; do
  run_in_terminal -C "$bbs" "$TARNBEK"
  wait_for_text "Menu Operations" || e2e_fail "no menu"
  pid=$(program_pid "$TARNBEK") || e2e_fail "no process"
  kill -s "$signal" "$pid"
  rc=$(wait_for_exit) || e2e_fail "still running after SIG$signal"
  [ "$rc" = $((128 + $(kill -l "$signal"))) ] || e2e_fail "SIG$signal: exit status $rc"
  check_terminal_restored || e2e_fail "terminal left broken after SIG$signal"
done
echo "signal restore: ok"
