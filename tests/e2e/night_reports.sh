#!/usr/bin/env bash
# The night's report, headless as cron mails it, for every batch job on a
# fresh demo BBS each: the twit filter with netmail, scan-mark removal,
# private mail, deletion, the three kinds of auto-post, the bulletin and the
# whole night at once. For each, first a what-if run (/W), then the real run
# on the same board:
# - the what-if run changes no file: afterwards each file and directory of
#   the BBS has the same bytes and modification time, and none is added;
# - its report is the real run's, each action line marked "Not done: "
#   (the what-if notice aside): the same figures, the same actions;
# - the real run logs exactly the actions the what-if named: the log lines
#   it adds, all categories on, are the report's "<category> <text>" lines,
#   leaving out only the run's own heading and exit lines and the deletion
#   jobs' figures ("@"), which the report tells as labelled lines;
# - no report line has a frame or bar glyph in it;
# - both reports match the golden files in tests/e2e/golden/ (dates, times
#   and the scratch directory masked). tools/update_golden.sh (or
#   TARN_UPDATE_GOLDEN=1) writes them afresh after the jobs changed.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
golden_dir=${TARN_SOURCE_DIR:-$(dirname "$0")/../..}/tests/e2e/golden
make_demo
printf 'Welcome to the weekly news.\r\nSee you on the board.\r\n' >"$DEMO_MAIN/NEWS.TXT"
pristine=$E2E_DIR/pristine
mv "$DEMO_ROOT" "$pristine"
root=$DEMO_ROOT
main=$DEMO_MAIN

post=(-T=All -F=Lantern_Keeper -S=Weekly_News)
# name | switches
cases=$(
  cat <<EOF
twit_filter|/P /N
scan_marks|/R
private_mail|/E:30
deletion|/D
post_email|/A=NEWS.TXT /TE -T=Wren_Ashdown -F=Lantern_Keeper -S=News
post_netmail|/A=NEWS.TXT /TN -T=Circuit_Sage -F=Lantern_Keeper -S=Hello /Y=1:3699/42 /T=1:3699/50
post_public|/A=NEWS.TXT /TP=GENERAL ${post[*]}
bulletin|/B=BULL.TXT
night|/P /N /R /E:30 /D /A=NEWS.TXT /TP=GENERAL ${post[*]} /B=BULL.TXT
EOF
)

run() {  # run OUT switches...: the exit level goes to $E2E_DIR/OUT.rc
  local out=$1
  shift
  (cd "$main" && TARNBEK_DRIVE_C="$root" "$TARNBEK" "$@" </dev/null >"$E2E_DIR/$out" 2>&1)
  echo $? >"$E2E_DIR/$out.rc"
}
# Every entry of the tree with its modification time (to the nanosecond),
# size and mode, and every file's checksum.
snapshot() {
  (cd "$root" && find . -printf '%p %T@ %s %m\n' | sort &&
    find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
# A report with the clock and the scratch directory taken out.
timeless() {
  sed -E -e 's/(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{2}, [0-9]{4}/DAY MON DD, YYYY/g' \
    -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' -e "s|$root|/BBS|g" "$1"
}
check_golden() {  # check_golden REPORT NAME
  local want="$golden_dir/$2"
  if [ "${TARN_UPDATE_GOLDEN:-}" = 1 ]; then
    mkdir -p "$golden_dir"
    timeless "$1" >"$want"
    return
  fi
  [ -f "$want" ] || e2e_fail "no golden file $want (tools/update_golden.sh writes it)"
  diff -u "$want" <(timeless "$1") >"$E2E_DIR/golden.diff" ||
    e2e_fail "the report differs from $2: $(cat "$E2E_DIR/golden.diff")"
}
untimed_log() {  # the log's lines without their time stamps and line ends
  sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /' "$main/TARNBEK.LOG"
}

while IFS='|' read -r name switches; do
  rm -rf "$root"
  cp -a "$pristine" "$root"
  what="$name ($switches)"
  snapshot >"$E2E_DIR/before"
  # shellcheck disable=SC2086  # the switches are split as on a command line
  run what_if /W $switches
  snapshot >"$E2E_DIR/after"
  diff "$E2E_DIR/before" "$E2E_DIR/after" >"$E2E_DIR/changes" ||
    e2e_fail "$what: the what-if run changed the BBS: $(cat "$E2E_DIR/changes")"
  log_lines=$(cat "$main/TARNBEK.LOG" 2>/dev/null | wc -l)
  # shellcheck disable=SC2086
  run real $switches
  [ "$(cat "$E2E_DIR/what_if.rc")" = "$(cat "$E2E_DIR/real.rc")" ] ||
    e2e_fail "$what: exit levels $(cat "$E2E_DIR/what_if.rc") and $(cat "$E2E_DIR/real.rc")"

  # The what-if report, its markers and notice taken out, is the real one.
  sed -e 's/^Not done: //' -e '/^What-If Run: /d' -e '1s| /W||' "$E2E_DIR/what_if" >"$E2E_DIR/unmarked"
  diff -u <(timeless "$E2E_DIR/unmarked") <(timeless "$E2E_DIR/real") >"$E2E_DIR/reports.diff" ||
    e2e_fail "$what: the real run reports otherwise than the what-if: $(cat "$E2E_DIR/reports.diff")"
  grep -q '^Not done: ' "$E2E_DIR/what_if" || [ "$name" = bulletin ] ||
    e2e_fail "$what: the what-if names no action"

  # What the real run logged, beyond its heading, exit and the "@" figures,
  # is what the what-if named as log lines, in order, text for text.
  tail -n +"$((log_lines + 1))" "$main/TARNBEK.LOG" >"$E2E_DIR/new.log"
  sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /' "$E2E_DIR/new.log" |
    sed -E -e '/^---------- Tarnbek /d' -e '/^- Running With/d' -e '/^- Exiting With /d' \
      -e '/^ $/d' -e '/^@ /d' -e 's/^(.) +/\1 /' >"$E2E_DIR/logged"
  sed -n 's/^Not done: \([-~!@#%]\) /\1 /p' "$E2E_DIR/what_if" >"$E2E_DIR/named"
  diff -u "$E2E_DIR/logged" "$E2E_DIR/named" >"$E2E_DIR/log.diff" ||
    e2e_fail "$what: the log is not what the what-if named: $(cat "$E2E_DIR/log.diff")"

  # Plain lines: no frame, shade or bar glyph, no fragments of a window.
  grep -nE '[┌┐└┘│─┤├░▒▓█═]' "$E2E_DIR/real" "$E2E_DIR/what_if" &&
    e2e_fail "$what: a frame or bar glyph in the report"
  [ "$(tail -1 "$E2E_DIR/real")" = "Exiting With Errorlevel $(cat "$E2E_DIR/real.rc")" ] ||
    e2e_fail "$what: the report does not end with the exit level"
  check_golden "$E2E_DIR/what_if" "$name.what_if.txt"
  check_golden "$E2E_DIR/real" "$name.txt"
done <<<"$cases"

# The deletion's figures in the log are the report's: each area's count of
# messages and of those marked (the last case, the whole night, is on disk).
untimed_log | sed -nE 's/^@ ([^.]+)\.+ ([0-9]+) +([0-9]+) *$/\1: \2 messages, \3 marked/p' \
  >"$E2E_DIR/log_figures"
[ -s "$E2E_DIR/log_figures" ] || e2e_fail "no per-area lines in the log"
while read -r line; do
  grep -qxF -- "$line" "$E2E_DIR/real" || e2e_fail "the log has '$line', the report does not"
done <"$E2E_DIR/log_figures"

# Without TWITS.DAT the what-if run goes on with the defaults a real start
# would create, and creates nothing.
rm -rf "$root"
cp -a "$pristine" "$root"
mv "$main/TWITS.DAT" "$E2E_DIR/TWITS.DAT"
snapshot >"$E2E_DIR/before"
run no_settings /W /P /D
[ "$(cat "$E2E_DIR/no_settings.rc")" = 0 ] || e2e_fail "what-if without TWITS.DAT failed"
snapshot >"$E2E_DIR/after"
diff "$E2E_DIR/before" "$E2E_DIR/after" >"$E2E_DIR/changes" ||
  e2e_fail "the what-if run without TWITS.DAT changed the BBS: $(cat "$E2E_DIR/changes")"
echo "night reports: ok"
