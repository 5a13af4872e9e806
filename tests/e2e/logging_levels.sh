#!/usr/bin/env bash
# The logging-levels screen from the menu in a real terminal: a toggle is on
# screen and in TWITS.DAT at once, the log file name is edited in place, and
# the next log line already goes to the new file.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu"

byte_at() { od -An -tu1 -j"$1" -N1 "$bbs/TWITS.DAT" | tr -d ' '; }
# Waits until TWITS.DAT holds the value at the offset.
wait_for_byte() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(byte_at "$1")" = "$2" ]; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

send_keys l
wait_for_text "Set Logging Levels" || e2e_fail "no logging-levels screen"
screen_row 17 | grep -qF '(<CR> Or "Esc" To Quit)' || e2e_fail "bottom line"
screen_row 14 | grep -qF "4. (#) Log AREAS.BBS Import     No" || e2e_fail "toggle 4 not No"
[ "$(byte_at 12950)" = 0 ] || e2e_fail "toggle 4 is not off at the start"

send_keys 4
wait_for_text "4. (#) Log AREAS.BBS Import     Yes" || e2e_fail "toggle 4 not shown Yes"
wait_for_byte 12950 1 || e2e_fail "TWITS.DAT does not hold toggle 4 on"
send_keys 4
wait_for_text "4. (#) Log AREAS.BBS Import     No" || e2e_fail "toggle 4 not back to No"
wait_for_byte 12950 0 || e2e_fail "TWITS.DAT does not hold toggle 4 off"

send_keys 6
type_text "act.log"
wait_for_text "ACT.LOG" || e2e_fail "the typed name does not show"
send_keys Enter
wait_for_byte 12934 7 || e2e_fail "no log file name length in TWITS.DAT"
[ "$(dd if="$bbs/TWITS.DAT" bs=1 skip=12935 count=7 2>/dev/null)" = ACT.LOG ] ||
  e2e_fail "log file name not saved"
# The name ends in column 57, one blank before the frame's edge in column 59.
screen_row 16 | grep -qF "│ 6. Log File Name            ACT.LOG │" ||
  e2e_fail "the log file name does not end in column 57"

send_keys Escape
wait_for_no_text "Set Logging Levels" || e2e_fail "Escape does not leave the screen"
wait_for_text "Menu Operations" || e2e_fail "no menu after the screen"
send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
grep -qF "Exiting With Errorlevel 0" "$bbs/ACT.LOG" 2>/dev/null ||
  e2e_fail "the exit line did not go to the new log file"
check_terminal_restored || e2e_fail "terminal left broken"
echo "logging levels: ok"
