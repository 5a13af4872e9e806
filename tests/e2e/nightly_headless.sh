#!/usr/bin/env bash
# A nightly event run without a terminal, as from cron: `tarnbek /P /N /D`
# on the demo BBS. Twit filter (netmail first, then the echomail areas),
# then deletion by age; the log gets the "~" and "@" lines and the totals
# box, the run ends with exit level 0, the twit counters are reset. A second
# night examines no echomail message twice. Without MBASES.DAT the run ends
# with exit level 1.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
root=$DEMO_ROOT
main=$DEMO_MAIN
log=$main/TARNBEK.LOG

nightly() {
  (cd "$main" && TARNBEK_DRIVE_C="$root" "$TARNBEK" "$@" </dev/null >"$E2E_DIR/out" 2>&1)
}
logged() {  # the log's lines without their time stamps and line ends
  sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /' "$log"
}
has_line() {
  logged | grep -qxF -- "$1" || e2e_fail "the log lacks: $1"
}

netmail_before=$(ls "$main/NETMAIL" | wc -l)
nightly /P /N /D
rc=$?
[ "$rc" = 0 ] || e2e_fail "exit level $rc: $(cat "$E2E_DIR/out")"
has_line "~ Processing Area Private Netmail"
has_line "~ Processed Private Mail"
has_line "@ Deleting Messages..."
has_line "@ +--[ TOTALS ]-------------------------------+"
has_line "@ +-------------------------------------------+"
has_line "- Exiting With Errorlevel 0"
logged | grep -qE '^~    Removed [0-9]+\.MSG By/To .+\([0-9]+\)$' || e2e_fail "no removal logged"
# The twit filter comes first, the deletion after it, whatever the order.
first_at=$(logged | grep -n '^@' | head -1 | cut -d: -f1)
last_tilde=$(logged | grep -n '^~' | tail -1 | cut -d: -f1)
[ "$last_tilde" -lt "$first_at" ] || e2e_fail "deletion ran before the twit filter"
# Every line of the totals box is 45 characters wide.
logged | grep -E '^@ [+|]' | cut -c3- | awk 'length($0) != 45 { bad = 1 } END { exit bad }' ||
  e2e_fail "a totals line is not 45 characters wide"
for label in "Total Areas   " "Total Msgs    " "Msgs Deleted  " "Original Size " \
  "Deleted Size  " "New Size      " "Time Taken    "; do
  logged | grep -qE "^@ \| $label: [0-9:-]+ +\|$" || e2e_fail "no totals line for $label"
done
removed_netmail=$(logged | sed -n '/Processing Area Private Netmail/,/Processed Private Mail/p' |
  grep -c 'Removed')
netmail_after=$(ls "$main/NETMAIL" | wc -l)
[ $((netmail_before - netmail_after)) = "$removed_netmail" ] ||
  e2e_fail "netmail files removed: $((netmail_before - netmail_after)), logged: $removed_netmail"
counters=$(od -An -tx1 -j370 -N20 "$main/TWITS.DAT" | tr -d ' \n')
[ "$counters" = "$(printf '0%.0s' $(seq 40))" ] || e2e_fail "twit counters not reset: $counters"
# Standard output is the night's report: each job's title, its areas with
# their figures labelled, the totals and the exit level last.
for line in "Twit Filter (/P /N)" "Old Message Deletion (/D)" \
  "General Chatter: 40 messages, 20 marked" \
  "Marked 18 messages of GENERAL.HDR deleted: 1-4, 6-13, 15-20"; do
  grep -qxF -- "$line" "$E2E_DIR/out" || e2e_fail "the report lacks: $line: $(cat "$E2E_DIR/out")"
done
grep -qE '^Totals: Total Areas [0-9]+, Total Msgs [0-9]+, Msgs Deleted [0-9]+,' "$E2E_DIR/out" ||
  e2e_fail "no totals line in the report"
[ "$(tail -1 "$E2E_DIR/out")" = "Exiting With Errorlevel 0" ] || e2e_fail "the report does not end with the exit level"

# The second night: the scan marks keep every echomail message from being
# examined again, and the twits' netmail is gone already.
lines=$(wc -l <"$log")
nightly /P /N /D
rc=$?
[ "$rc" = 0 ] || e2e_fail "second run: exit level $rc"
tail -n +"$((lines + 1))" "$log" | grep -q 'Removed' && e2e_fail "second run removed messages again"

rm "$main/DATA/MBASES.DAT"
nightly /D
rc=$?
[ "$rc" = 1 ] || e2e_fail "without MBASES.DAT: exit level $rc"
has_line "- File MBASES.DAT Invalid OR Missing..."
echo "nightly headless run: ok"
