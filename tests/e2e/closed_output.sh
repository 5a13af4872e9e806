#!/usr/bin/env bash
# A nightly line whose standard output is closed early: the run stops as
# for SIGTERM, at its next safe point and through its exit sequence:
# "Stopped: standard output closed" and the exit lines with level 1 in the
# log, one line on standard error, exit level 1 (not death by SIGPIPE).
# The terminal plays no part: everything is piped.
#
# First a pipe whose reader is gone before the run starts, so the first
# line written meets the closed pipe every time. Then `| head -c1`, as a
# sysop writes it: whether the run still had lines to write when head left
# depends on the machine, so it may end either way, but always through its
# exit sequence with the matching lines, never by SIGPIPE.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
log=$DEMO_MAIN/TARNBEK.LOG

# The log's last lines, times left out.
log_ends() {
  tail -n 3 "$log" | sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /'
}
stopped_lines="- Stopped: standard output closed
- Exiting With Errorlevel 1
 "

: >"$log"
(cd "$DEMO_MAIN" && TARNBEK_DRIVE_C="$DEMO_ROOT" python3 -c '
import os, sys
read_end, write_end = os.pipe()
os.close(read_end)
os.dup2(write_end, 1)
os.execv(sys.argv[1], sys.argv[1:])' "$TARNBEK" /P /N /D /B=X.TXT </dev/null 2>"$E2E_DIR/err")
rc=$?
[ "$rc" = 1 ] || e2e_fail "closed pipe: exit level $rc, not 1"
[ "$(log_ends)" = "$stopped_lines" ] || e2e_fail "closed pipe: the log ends: $(log_ends)"
[ "$(cat "$E2E_DIR/err")" = "tarnbek: stopped: standard output closed" ] ||
  e2e_fail "closed pipe: standard error says: $(cat "$E2E_DIR/err")"
[ ! -e "$DEMO_MAIN/X.TXT" ] || e2e_fail "closed pipe: the bulletin was written after the stop"

: >"$log"
(cd "$DEMO_MAIN" && TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK" /P /N /D /B=X.TXT </dev/null \
  2>"$E2E_DIR/err" | head -c1 >/dev/null
echo "${PIPESTATUS[0]}" >"$E2E_DIR/rc")
rc=$(cat "$E2E_DIR/rc")
case $rc in
  1)
    [ "$(log_ends)" = "$stopped_lines" ] || e2e_fail "head -c1: the log ends: $(log_ends)"
    [ "$(cat "$E2E_DIR/err")" = "tarnbek: stopped: standard output closed" ] ||
      e2e_fail "head -c1: standard error says: $(cat "$E2E_DIR/err")"
    ;;
  0)
    [ "$(log_ends | tail -n 2)" = "- Exiting With Errorlevel 0
 " ] || e2e_fail "head -c1, every line written: the log ends: $(log_ends)"
    ;;
  *) e2e_fail "head -c1: exit level $rc" ;;
esac
echo "closed output: ok"
