#!/usr/bin/env bash
# A nightly run without a terminal sent SIGTERM in the middle of a long job
# (the twit filter removing 4,096 netmail files from a twit), as a cron or
# systemd timeout does: it stops at the next safe point, the log gets a line
# naming the signal and the exit lines for level 1, the exit status is 1,
# and standard error says why. Every file removed has its log line; every
# other one is whole. SIGHUP at a headless key wait ends the run the same way.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$(make_mini_bbs "$E2E_DIR/bbs")
(cd "$bbs" && "$TARNBEK" /N </dev/null >/dev/null 2>&1) || e2e_fail "TWITS.DAT not made"
put_pstring "$bbs/TWITS.DAT" 0 'BAD GUY'
put_pstring "$bbs/TWITS.DAT" 12934 'TARNBEK.LOG'
printf '\001' | dd of="$bbs/TWITS.DAT" bs=1 seek=12947 conv=notrunc status=none  # "~" lines on
: >"$bbs/DATA/MBASES.DAT"
# One message from the twit (the two NUL-padded 36-byte names, then the rest
# of the 190-byte header), doubled 12 times.
{
  printf 'BAD GUY'
  head -c 29 /dev/zero
  printf 'SYSOP'
  head -c $((190 - 36 - 5)) /dev/zero
} >"$E2E_DIR/all"
for _ in $(seq 12); do cat "$E2E_DIR/all" "$E2E_DIR/all" >"$E2E_DIR/two" && mv "$E2E_DIR/two" "$E2E_DIR/all"; done
files=4096
(cd "$bbs/NETMAIL" && split -b 190 -a 5 -d --additional-suffix=.MSG "$E2E_DIR/all" 1)
logged() {  # the log's lines without their time stamps and line ends
  sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /' "$bbs/TARNBEK.LOG"
}

(cd "$bbs" && exec "$TARNBEK" /P /N </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err") &
pid=$!
deadline=$((SECONDS + E2E_TIMEOUT))
until grep -qF "Removed" "$bbs/TARNBEK.LOG" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the twit filter never started"
  sleep 0.01
done
kill -s TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" = 1 ] || e2e_fail "exit status $rc, not 1: $(cat "$E2E_DIR/err")"
logged | grep -qxF "~ Processed Private Mail" && e2e_fail "the job ran to its end: no signal seen"
[ "$(logged | tail -n 3)" = "$(printf '%s\n' "- Stopped By SIGTERM" "- Exiting With Errorlevel 1" " ")" ] ||
  e2e_fail "the log ends with: $(logged | tail -n 3)"
grep -qxF "tarnbek: stopped by SIGTERM" "$E2E_DIR/err" || e2e_fail "standard error: $(cat "$E2E_DIR/err")"
left=$(find "$bbs/NETMAIL" -name '*.MSG' | wc -l)
removed=$(logged | grep -c '^~    Removed ')
[ "$left" -gt 0 ] || e2e_fail "every file was removed: no signal seen"
[ $((files - left)) = "$removed" ] || e2e_fail "$((files - left)) files removed, $removed logged"
[ -z "$(find "$bbs/NETMAIL" -name '*.MSG' ! -size 190c)" ] || e2e_fail "a netmail file changed size"

# Waiting for a key on standard input (the main menu fed by a pipe that
# stays open): the signal wakes the wait and the run ends the same way.
rm -f "$bbs/TARNBEK.LOG"
mkfifo "$E2E_DIR/keys"
exec 3<>"$E2E_DIR/keys"
(cd "$bbs" && exec "$TARNBEK" <"$E2E_DIR/keys" >"$E2E_DIR/out" 2>"$E2E_DIR/err") &
pid=$!
deadline=$((SECONDS + E2E_TIMEOUT))
until grep -qF "Menu Operations" "$E2E_DIR/out" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the menu never started"
  sleep 0.01
done
wait_for_idle "$pid" || e2e_fail "the menu never came to its key wait"
kill -s HUP "$pid"
wait "$pid"
rc=$?
exec 3>&-
[ "$rc" = 1 ] || e2e_fail "at the key wait: exit status $rc, not 1"
[ "$(logged | tail -n 3)" = "$(printf '%s\n' "- Stopped By SIGHUP" "- Exiting With Errorlevel 1" " ")" ] ||
  e2e_fail "at the key wait: the log ends with: $(logged | tail -n 3)"
echo "signal in a headless job: ok ($removed of $files removed before the stop)"
