#!/usr/bin/env bash
# Reports never replace the BBS's own files: the area listing typed as
# renegade.dat in a real terminal shows a notice and leaves RENEGADE.DAT as
# it was; a bulletin named DATA\SCHEME.DAT in a headless run is a refused
# job (exit level 2, the reason on standard error). While MBASES.DA1 is left
# from a cut-short delete, /D refuses the run with exit level 1.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
: >"$bbs/DATA/MBASES.DAT"
cp -r "$bbs" "$E2E_DIR/before"
same_as_before() {  # every file of the BBS but the ones named, byte for byte
  diff -r "$E2E_DIR/before" "$bbs" "${@/#/--exclude=}" >/dev/null
}

start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNBEK"
wait_for_text "Menu Operations" || e2e_fail "no menu"
send_keys 4
wait_for_text "File Name? :" || e2e_fail "no file name prompt"
type_text "renegade.dat"
send_keys Enter
wait_for_text "Will Not Write Over" || e2e_fail "no notice"
wait_for_text "RENEGADE.DAT" || e2e_fail "the notice does not name the file"
wait_for_text "It Is A File Of The BBS." || e2e_fail "the notice gives no reason"
wait_for_no_text "Will Not Write Over" || e2e_fail "the notice stays"
wait_for_text "Menu Operations" || e2e_fail "no menu after the notice"
send_keys q
rc=$(wait_for_exit) || e2e_fail "did not end"
[ "$rc" = 0 ] || e2e_fail "exit level $rc"
check_terminal_restored || e2e_fail "terminal left broken"
same_as_before TWITS.DAT || e2e_fail "a file of the BBS changed"

(cd "$bbs" && "$TARNBEK" '/B=DATA\SCHEME.DAT' </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
rc=$?
[ "$rc" = 2 ] || e2e_fail "refused bulletin: exit level $rc"
grep -qxF 'tarnbek: Activity Bulletin Not Written: DATA\SCHEME.DAT - It Is A File Of The BBS.' \
  "$E2E_DIR/err" || e2e_fail "standard error: $(cat "$E2E_DIR/err")"
same_as_before TWITS.DAT || e2e_fail "a file of the BBS changed"

(cd "$bbs" && "$TARNBEK" /B=BULL.TXT </dev/null >/dev/null 2>&1) || e2e_fail "plain bulletin failed"
grep -qF "messages on the system" "$bbs/BULL.TXT" || e2e_fail "no bulletin written"

cp "$bbs/DATA/MBASES.DAT" "$bbs/DATA/MBASES.DA1"
(cd "$bbs" && "$TARNBEK" /D </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
rc=$?
[ "$rc" = 1 ] || e2e_fail "left-over MBASES.DA1: exit level $rc"
grep -qF "tarnbek: MBASES.DA1 Exists: A Delete Of Tagged Areas Was Cut Short." \
  "$E2E_DIR/err" || e2e_fail "standard error: $(cat "$E2E_DIR/err")"
grep -qF "Processing Areas" "$E2E_DIR/out" && e2e_fail "a job ran: $(cat "$E2E_DIR/out")"
echo "protected files: ok"
