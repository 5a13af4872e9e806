#!/usr/bin/env bash
# Keys typed while the terminal is too small are dropped: at 70x20 the
# notice shows instead of the main menu, and "2 Space d n" (which at full size
# would open the area editor, tag area 1 and delete it) changes no file.
# Made large enough again, the menu is drawn again with the bar where it was
# and waits for a new key.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo

# Every file of the BBS with its checksum, the activity log left out.
snapshot() {
  (cd "$DEMO_ROOT" && find . -type f ! -name '*.LOG' -print0 | sort -z | xargs -0 sha256sum)
}

start_terminal || e2e_fail "the terminal did not start"
run_demo_menu || e2e_fail "no menu"
before=$(snapshot)

resize_terminal 70 20
wait_for_text "Please make this" || e2e_fail "no notice at 70x20"
for key in 2 Space d n Enter y; do
  send_keys_taken "$TARNBEK" "$key" || e2e_fail "$key was not read under the notice"
done
wait_for_text "Please make this" || e2e_fail "the notice went away at 70x20"

resize_terminal 80 25
wait_for_text "Menu Operations" || e2e_fail "the menu was not drawn again at 80x25"
wait_for_no_text "Please make this" || e2e_fail "the notice stays at 80x25"
only_cyan_row 8 8 9 10 11 12 15 16 18 || e2e_fail "the bar is not on entry 1"
# At rest in the menu's key wait: no key left over to open anything.
pid=$(program_pid "$TARNBEK") || e2e_fail "tarnbek is not running"
wait_for_idle "$pid" || e2e_fail "the menu does not come to rest"
wait_for_no_text "(?=Help)" 1 || e2e_fail "a dropped key opened the area editor"
[ "$(snapshot)" = "$before" ] || e2e_fail "keys typed under the notice changed files"

# The menu waits for a new key, and takes it.
send_keys Down
only_cyan_row 9 8 9 10 11 12 15 16 18 || e2e_fail "the menu does not take a new key"
send_keys q
rc=$(wait_for_exit) || e2e_fail "still running after q"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
[ "$(snapshot)" = "$before" ] || e2e_fail "files changed"
check_terminal_restored || e2e_fail "terminal left broken"
echo "keys under the too-small notice: ok"
