#!/usr/bin/env bash
# A parameter no rule matches: its message, exit level 2, no job runs, and the
# terminal is usable afterwards with the reason still readable below the exit
# line. Then the same run headless, as from cron: its report names the
# refusal.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNBEK" /D /Bogus
rc=$(wait_for_exit) || e2e_fail "did not end"
[ "$rc" = 2 ] || e2e_fail "exit level $rc"
wait_for_text "Exiting With Errorlevel 2" || e2e_fail "no exit line"
wait_for_text "tarnbek: The Parameter /BOGUS is *NOT* a valid Parameter." ||
  e2e_fail "the reason is gone with the screen"
check_terminal_restored || e2e_fail "terminal left broken"

out=$(cd "$bbs" && "$TARNBEK" /D /Bogus </dev/null 2>"$E2E_DIR/err")
rc=$?
[ "$rc" = 2 ] || e2e_fail "headless exit level $rc"
# The report: the refusal as the log has it, no job's title, the exit level.
grep -qxF -- "- The Parameter /BOGUS is *NOT* a valid Parameter." <<<"$out" ||
  e2e_fail "headless output lacks the message: $out"
grep -qF "Old Message Deletion" <<<"$out" && e2e_fail "a job ran: $out"
[ "$(tail -1 <<<"$out")" = "Exiting With Errorlevel 2" ] || e2e_fail "the report ends: $out"
[ -e "$bbs/TWITS.DAT" ] || e2e_fail "TWITS.DAT was not created"
[ "$(cat "$E2E_DIR/err")" = "tarnbek: The Parameter /BOGUS is *NOT* a valid Parameter." ] ||
  e2e_fail "standard error: $(cat "$E2E_DIR/err")"
echo "invalid parameter: ok"
