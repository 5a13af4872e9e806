#!/usr/bin/env bash
# A dropped SSH session in the area editor: "Days To Delete Msgs" of area 1
# set to 99 on the single-area form, then SIGHUP while the form waits for
# the next key. The run ends with exit status 1, and the change is already
# in both TARNBEK.DAT and the settings table of TWITS.DAT (which the next
# /D and the next editor entry read); entered again, the editor shows 99.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
root=$DEMO_ROOT
main=$DEMO_MAIN
int16() {  # file offset: the signed 16-bit number there
  local v
  v=$(dd if="$1" bs=1 skip="$2" count=2 status=none | od -An -tu2 | tr -d ' ')
  [ "$v" -ge 32768 ] && v=$((v - 65536))
  echo "$v"
}
pstring() {  # file offset: the length-prefixed string there
  local len
  len=$(dd if="$1" bs=1 skip="$2" count=1 status=none | od -An -tu1 | tr -d ' ')
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$len" status=none
}

start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$main" env TARNBEK_DRIVE_C="$root" "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu"
send_keys 2
wait_for_text "(?=Help)" || e2e_fail "no editor"
send_keys v
wait_for_text "P.  Days To Delete Msgs" || e2e_fail "no single-area form"
send_keys p
wait_for_text "Days To Delete Msgs     30" || e2e_fail "no days shown"
{ screen_row 22 | grep -q "░"; } || wait_for_text "30░" || e2e_fail "no line editor on field P"
type_text "99"
send_keys Enter
wait_for_text "Days To Delete Msgs     99" || e2e_fail "99 not shown"
pid=$(program_pid "$TARNBEK") || e2e_fail "no process"
kill -s HUP "$pid"
rc=$(wait_for_exit) || e2e_fail "still running after SIGHUP"
[ "$rc" = 1 ] || e2e_fail "SIGHUP: exit status $rc, not 1"
check_terminal_restored || e2e_fail "terminal left broken"

# TARNBEK.DAT record 0 (Days at 259) and the settings table's entry for
# area 1's file name (entry 0 at 390: name, scan, days at 400) agree.
[ "$(int16 "$main/TARNBEK.DAT" 259)" = 99 ] || e2e_fail "TARNBEK.DAT: $(int16 "$main/TARNBEK.DAT" 259)"
name=$(pstring "$main/DATA/MBASES.DAT" 41)
[ "$(pstring "$main/TWITS.DAT" 390)" = "$name" ] || e2e_fail "table entry 0 is not $name"
[ "$(int16 "$main/TWITS.DAT" 400)" = 99 ] || e2e_fail "TWITS.DAT: $(int16 "$main/TWITS.DAT" 400)"
grep -q "Stopped By SIGHUP" "$main/TARNBEK.LOG" || e2e_fail "no stop in the log"

# Entered again, the editor rebuilds TARNBEK.DAT from the table: still 99.
run_in_terminal -C "$main" env TARNBEK_DRIVE_C="$root" "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu the second time"
send_keys 2
wait_for_text "(?=Help)" || e2e_fail "no editor the second time"
screen_row 7 | grep -qE "^│ 1 .* Yes +99 " || e2e_fail "the list does not show 99: $(screen_row 7)"
send_keys v
wait_for_text "Days To Delete Msgs     99" || e2e_fail "the form does not show 99"
send_keys q
wait_for_text "(?=Help)" || e2e_fail "q does not go back to the list"
send_keys Escape
wait_for_text "Menu Operations" || e2e_fail "Escape does not leave the editor"
send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
echo "signal in the area editor: ok"
