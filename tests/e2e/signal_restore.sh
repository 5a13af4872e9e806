#!/usr/bin/env bash
# Sent SIGTERM or SIGHUP in the middle of its menu (a systemd timeout, a
# closed SSH session), tarnbek ends through its exit sequence: the log gets
# a line naming the signal and the exit lines for level 1, the terminal is
# given back as the shell needs it, the exit status is 1, and the reason is
# on standard error.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
(cd "$bbs" && "$TARNBEK" /N </dev/null >/dev/null 2>&1) || e2e_fail "TWITS.DAT not made"
put_pstring "$bbs/TWITS.DAT" 12934 'TARNBEK.LOG'
start_terminal || e2e_fail "the terminal did not start"
logged() {  # the log's lines without their time stamps and line ends
  sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /' "$bbs/TARNBEK.LOG"
}
for signal in TERM HUP; do
  rm -f "$bbs/TARNBEK.LOG"
  run_in_terminal -C "$bbs" "$TARNBEK"
  wait_for_text "Menu Operations" || e2e_fail "no menu"
  pid=$(program_pid "$TARNBEK") || e2e_fail "no process"
  kill -s "$signal" "$pid"
  rc=$(wait_for_exit) || e2e_fail "still running after SIG$signal"
  [ "$rc" = 1 ] || e2e_fail "SIG$signal: exit status $rc, not 1"
  check_terminal_restored || e2e_fail "terminal left broken after SIG$signal"
  [ "$(logged | tail -n 3)" = "$(printf '%s\n' "- Stopped By SIG$signal" \
    "- Exiting With Errorlevel 1" " ")" ] ||
    e2e_fail "SIG$signal: the log ends with: $(logged | tail -n 3)"
  wait_for_text "tarnbek: stopped by SIG$signal" || e2e_fail "SIG$signal: no reason on standard error"
done
echo "signal restore: ok"
