#!/usr/bin/env bash
# A nightly line whose standard output is closed early (`| head -c1`): the
# run stops as for SIGTERM, at its next safe point and through its exit
# sequence: "Stopped: standard output closed" and the exit lines with level
# 1 in the log, one line on standard error, exit level 1 (not death by
# SIGPIPE). The terminal plays no part: everything is piped.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
log=$DEMO_MAIN/TARNBEK.LOG
: >"$log"
(cd "$DEMO_MAIN" && TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK" /P /N /D /B=X.TXT </dev/null \
  2>"$E2E_DIR/err" | head -c1 >/dev/null
echo "${PIPESTATUS[0]}" >"$E2E_DIR/rc")
rc=$(cat "$E2E_DIR/rc")
[ "$rc" = 1 ] || e2e_fail "exit level $rc, not 1"
tail_lines=$(tail -n 3 "$log" | sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /')
[ "$tail_lines" = "- Stopped: standard output closed
- Exiting With Errorlevel 1
 " ] || e2e_fail "the log ends: $tail_lines"
[ "$(cat "$E2E_DIR/err")" = "tarnbek: stopped: standard output closed" ] ||
  e2e_fail "standard error says: $(cat "$E2E_DIR/err")"
echo "closed output: ok"
