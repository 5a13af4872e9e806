#!/usr/bin/env bash
# The nightly jobs without a terminal, as cron mails them, on the demo BBS:
# - a what-if run (/W) with every batch job changes no file: afterwards each
#   file and directory of the BBS has the same bytes and modification time,
#   and no file is added (also when TWITS.DAT is missing);
# - the real run right after reports the same figures;
# - both transcripts match the golden files in tests/e2e/golden/ (dates and
#   times replaced), so every figure of the job screens is there, each label
#   with its value. TARN_UPDATE_GOLDEN=1 writes the golden files afresh.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
golden_dir=${TARN_SOURCE_DIR:-$(dirname "$0")/../..}/tests/e2e/golden
make_demo
root=$DEMO_ROOT
main=$DEMO_MAIN
printf 'Welcome to the weekly news.\r\nSee you on the board.\r\n' >"$main/NEWS.TXT"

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
# A transcript with the clock taken out: the date of the backdrop and of the
# bulletin, the times of day and the time taken.
timeless() {
  sed -E -e 's/(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{2}, [0-9]{4}/DAY MON DD, YYYY/g' \
    -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' "$1"
}
check_golden() {  # check_golden TRANSCRIPT NAME
  local want="$golden_dir/$2"
  if [ "${TARN_UPDATE_GOLDEN:-}" = 1 ]; then
    timeless "$1" >"$want"
    return
  fi
  [ -f "$want" ] || e2e_fail "no golden file $want"
  diff -u "$want" <(timeless "$1") >"$E2E_DIR/golden.diff" ||
    e2e_fail "transcript differs from $2: $(cat "$E2E_DIR/golden.diff")"
}

switches=(/P /N /R /E:30 /D /A=NEWS.TXT /TP=GENERAL -T=All -F=Lantern_Keeper -S=Weekly_News
  /B=BULL.TXT)

snapshot >"$E2E_DIR/before"
run what_if /W "${switches[@]}"
[ "$(cat "$E2E_DIR/what_if.rc")" = 0 ] || e2e_fail "what-if: exit level $(cat "$E2E_DIR/what_if.rc")"
snapshot >"$E2E_DIR/after"
diff "$E2E_DIR/before" "$E2E_DIR/after" >"$E2E_DIR/changes" ||
  e2e_fail "the what-if run changed the BBS: $(cat "$E2E_DIR/changes")"
grep -qF "Would Post 2 Lines" "$E2E_DIR/what_if" || e2e_fail "no report of the post"
grep -qF "There are currently" "$E2E_DIR/what_if" || e2e_fail "no report of the bulletin"
check_golden "$E2E_DIR/what_if" what_if_nightly.txt

# Without TWITS.DAT the what-if run goes on with the defaults a real start
# would create, and creates nothing.
mv "$main/TWITS.DAT" "$E2E_DIR/TWITS.DAT"
snapshot >"$E2E_DIR/before"
run no_settings /W /P /D
[ "$(cat "$E2E_DIR/no_settings.rc")" = 0 ] || e2e_fail "what-if without TWITS.DAT failed"
snapshot >"$E2E_DIR/after"
diff "$E2E_DIR/before" "$E2E_DIR/after" >"$E2E_DIR/changes" ||
  e2e_fail "the what-if run without TWITS.DAT changed the BBS: $(cat "$E2E_DIR/changes")"
mv "$E2E_DIR/TWITS.DAT" "$main/TWITS.DAT"

# The real run reports what the what-if run said it would.
run real "${switches[@]}"
[ "$(cat "$E2E_DIR/real.rc")" = 0 ] || e2e_fail "real run: exit level $(cat "$E2E_DIR/real.rc")"
# The what-if run's own lines: the backdrop's notice and the two reports.
# The "Would Write" screen goes with the backdrop line above it.
awk '/^┤ Would Write /{ skip = 1; held = "" } /^Exiting/{ skip = 0 }
  !skip { if (held != "") print held; held = $0 } END { if (held != "") print held }' \
  "$E2E_DIR/what_if" |
  sed -E -e 's/ What-If Run: No File Is Changed //' -e '/^Would Post /d' >"$E2E_DIR/what_if.figures"
diff -u <(timeless "$E2E_DIR/what_if.figures") <(timeless "$E2E_DIR/real") >"$E2E_DIR/figures.diff" ||
  e2e_fail "the real run reports other figures: $(cat "$E2E_DIR/figures.diff")"
check_golden "$E2E_DIR/real" nightly.txt
echo "what-if run and transcripts: ok"
