#!/usr/bin/env bash
# make windows-check: the Windows build under wine.
#   1. the unit tests, cross-built, run by CTest through wine;
#   2. the nightly jobs headless on the demo BBS, once with the BBS's own
#      C:\RG\ paths as they stand (C:\RG is a link in the prefix's drive C:)
#      and once on a drive letter linked in the prefix's dosdevices/ with
#      TARNBEK_DRIVE_C naming it, the last night an undo of the two before;
#      every file of both BBS trees must come out byte for byte as the
#      Linux build leaves the same BBS (the time of the run aside: the log's
#      time stamps, the bulletin's clock time, the undo journal's run
#      numbers and times); then a what-if night, which must leave every
#      file as it was; then two private mail clean-ups at once, which must
#      lower each count once (the lock the runs share), and their undo;
#      and a refused auto-post, its reason and "Done." on lines of their own;
#   3. the main menu in tmux: frame glyphs, colours, the bar moved, an
#      entry opened (the twit list, where Home reaches the line editor), Q;
#      TARNDOC showing the manual kept beside tarndoc.exe;
#   4. Ctrl-C in the console: the run ends with exit level 1 and its exit
#      lines logged; a closed pipe on standard output (`| head -c1`) ends it
#      the same way, with "Stopped: standard output closed".
# A headless run's report is in the console's output code page, 437 for
# wine's English locale: it is read back from CP437 and compared with the
# Linux run's under a UTF-8 locale, the time of the run and the host paths
# of its file messages (each host's own) aside.
# A fresh wine prefix in a temporary directory; its wineserver is started
# persistent before anything runs and killed on every way out.
# Usage: tools/windows_check.sh LINUX_BUILD WINDOWS_BUILD
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
jobs=${JOBS:-2}
# Each wait of the console runs may take half a minute. On a busy machine
# wine's console can hold the first keys for ten seconds or so while wine
# starts its desktop process; the keys then come all at once.
E2E_TIMEOUT=${E2E_TIMEOUT:-30}
source tests/e2e/lib.sh
e2e_init "$windows/tarnbek.exe" "$windows/tarndoc.exe" "$linux"
work=$E2E_DIR
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
# No download dialogs for Mono or Gecko while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  wineserver -k >/dev/null 2>&1 || true
  e2e_cleanup
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
fail() {
  echo "windows-check: $*" >&2
  exit 1
}
started=$SECONDS

# Standard input and output away from us: wine's service processes would
# keep a pipe open, and whoever reads it (CTest, make) would wait forever.
mkdir "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || fail "wineserver -p failed"
timeout 120 wineboot --init </dev/null >/dev/null 2>&1 || fail "wineboot --init failed"
[ -d "$WINEPREFIX/drive_c/windows" ] || fail "no wine prefix made in $WINEPREFIX"
echo "windows-check: wine prefix ready ($((SECONDS - started))s)"

# 1. The unit tests.
# Now and then, on a busy machine, wine fails to start a test's process at
# all (no output, gone within 10 ms); a failed test is run again, up to
# three times in all, so that only a test that fails each time fails here.
(cd "$windows" && timeout 900 ctest --output-on-failure -j "$jobs" --repeat until-pass:3 \
  </dev/null) ||
  fail "unit tests under wine failed"
echo "windows-check: unit tests passed ($((SECONDS - started))s)"

# 2. The nightly jobs, headless, on three copies of one demo BBS.
"$linux/make_demo_bbs" "$work/linux" >/dev/null || fail "make_demo_bbs failed"
cp -a "$work/linux" "$work/native"
cp -a "$work/linux" "$work/mapped"
ln -s "$work/native/RG" "$WINEPREFIX/drive_c/RG"
ln -s "$work/mapped" "$WINEPREFIX/dosdevices/t:"
nights=("/P /N /D /B=ECHOSTAT.TXT" "/E:30" "/R" "/P /N /D /B=ECHOSTAT.TXT" "/W /U:2" "/U:2")
# A report with the clock and the host paths tried taken out.
masked() {
  sed -E -e 's/(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{2}, [0-9]{4}/DATE/g' \
    -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/TIME/g' -e 's/: tried .*$/: tried PATH/'
}
for night in "${nights[@]}"; do
  # shellcheck disable=SC2086  # the switches are words
  (cd "$work/linux/RG" && LC_ALL=C.UTF-8 TARNBEK_DRIVE_C="$work/linux" timeout 60 \
    "$linux/tarnbek" $night </dev/null >"$work/linux.out" 2>&1) || fail "Linux: $night: exit level $?"
  # shellcheck disable=SC2086
  (cd "$work/native/RG" && timeout 60 wine "$windows/tarnbek.exe" $night \
    </dev/null >"$work/native.out" 2>"$work/native.err") ||
    fail "Windows (C:\\RG): $night: exit level $?: $(cat "$work/native.err")"
  # shellcheck disable=SC2086
  (cd "$work/mapped/RG" && TARNBEK_DRIVE_C='T:\' timeout 60 wine "$windows/tarnbek.exe" $night \
    </dev/null >"$work/mapped.out" 2>"$work/mapped.err") ||
    fail "Windows (T: as C:): $night: exit level $?: $(cat "$work/mapped.err")"
  for copy in native mapped; do
    # The transcript: the same lines, each ended by CR LF exactly once.
    grep -qv $'\r$' "$work/$copy.out" && fail "$copy: $night: a transcript line without CR LF"
    grep -q $'\r\r' "$work/$copy.out" && fail "$copy: $night: a doubled CR in the transcript"
    diff <(tr -d '\r' <"$work/$copy.out" | iconv -f CP437 -t UTF-8 | masked) \
      <(masked <"$work/linux.out") >&2 ||
      fail "$copy: $night: the report differs from Linux's"
  done
done
untimed() {  # the log's time stamps and the bulletin's time of the run cut out
  sed -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /' \
    -e 's/ Occured at [0-9][0-9]:[0-9][0-9]:[0-9][0-9] on / Occured at on /' \
    -e 's/\(Undoing Run Of ... .. ... ....\) ..:..:../\1/' "$1"
}
# The undo journal's chunks, kind and payload in hex, without what differs
# from run to run: each run's random number, the moments in its start and
# undone chunks, and so the checksums (doc/undo-journal.md).
journal_chunks() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 0
while at + 20 <= len(data):
    kind = chr(data[at + 4])
    length = struct.unpack_from("<I", data, at + 16)[0]
    payload = data[at + 20:at + 20 + length]
    if kind in "RU":
        payload = payload[7:]
    print(kind, payload.hex())
    at += 24 + length
PY
}
for copy in native mapped; do
  (cd "$work/linux" && find . -type f | sort) >"$work/files.linux"
  (cd "$work/$copy" && find . -type f | sort) >"$work/files.$copy"
  diff "$work/files.linux" "$work/files.$copy" >&2 || fail "$copy: not the same files as Linux"
  while read -r file; do
    if [ "${file##*/}" = TARNBEK.LOG ] || [ "${file##*/}" = ECHOSTAT.TXT ]; then
      cmp -s <(untimed "$work/linux/$file") <(untimed "$work/$copy/$file") ||
        fail "$copy: $file differs from Linux's (time stamps aside)"
    elif [ "${file##*/}" = TARNBEK.UND ]; then
      cmp -s <(journal_chunks "$work/linux/$file") <(journal_chunks "$work/$copy/$file") ||
        fail "$copy: $file differs from Linux's (run numbers and times aside)"
    else
      cmp "$work/linux/$file" "$work/$copy/$file" >&2 || fail "$copy: $file differs from Linux's"
    fi
  done <"$work/files.linux"
done
grep -q "Exiting With Errorlevel 0" "$work/native/RG/TARNBEK.LOG" || fail "no exit line logged"
echo "windows-check: nightly jobs as on Linux, byte for byte ($((SECONDS - started))s)"

# 2b. A what-if night on a fresh copy: the same report as Linux's, and not
# one file of the BBS changed, made or removed (modification times included).
"$linux/make_demo_bbs" "$work/whatif" >/dev/null || fail "make_demo_bbs failed"
cp -a "$work/whatif" "$work/whatif.before"
cp -a "$work/whatif" "$work/whatif.linux"
whatif="/W /P /N /D /B=ECHOSTAT.TXT"
# shellcheck disable=SC2086
(cd "$work/whatif.linux/RG" && LC_ALL=C.UTF-8 TARNBEK_DRIVE_C="$work/whatif.linux" timeout 60 \
  "$linux/tarnbek" $whatif </dev/null >"$work/whatif.linux.out" 2>&1) ||
  fail "Linux: $whatif: exit level $?"
rm -f "$WINEPREFIX/drive_c/RG"
ln -s "$work/whatif/RG" "$WINEPREFIX/drive_c/RG"
# shellcheck disable=SC2086
(cd "$work/whatif/RG" && timeout 60 wine "$windows/tarnbek.exe" $whatif \
  </dev/null >"$work/whatif.out" 2>"$work/whatif.err") ||
  fail "Windows: $whatif: exit level $?: $(cat "$work/whatif.err")"
rm -f "$WINEPREFIX/drive_c/RG"
ln -s "$work/native/RG" "$WINEPREFIX/drive_c/RG"
# The what-if report names every action, as Linux's does.
diff <(tr -d '\r' <"$work/whatif.out" | iconv -f CP437 -t UTF-8 | masked) \
  <(masked <"$work/whatif.linux.out") >&2 ||
  fail "what-if: the report differs from Linux's"
grep -q "^Not done: Marked " "$work/whatif.linux.out" || fail "what-if: no marked headers named"
diff -r "$work/whatif.before" "$work/whatif" >&2 || fail "what-if: a file of the BBS changed"
(cd "$work/whatif.before" && find . -printf '%p %s %T@\n' | sort) >"$work/whatif.times.before"
(cd "$work/whatif" && find . -printf '%p %s %T@\n' | sort) >"$work/whatif.times"
diff "$work/whatif.times.before" "$work/whatif.times" >&2 ||
  fail "what-if: a file's size or modification time changed"
echo "windows-check: what-if night changed no file ($((SECONDS - started))s)"

# 2c. A refused auto-post, headless: its reason on a line of its own in the
# report, which ends with the exit level 2, as on Linux.
post="/A=NEWS.TXT /TN -T=Circuit_Sage -F=Lantern_Keeper -S=Hello /Y=9:9/9"
rc=0
# shellcheck disable=SC2086  # the switches are words
(cd "$work/native/RG" && timeout 60 wine "$windows/tarnbek.exe" $post </dev/null \
  >"$work/post.out" 2>/dev/null) || rc=$?
[ "$rc" = 2 ] || fail "refused post: exit level $rc"
refusal="% Auto-Post NEWS.TXT Refused - Invalid Address: 9:9/9.0 is none of the BBS's network addresses"
tr -d '\r' <"$work/post.out" | grep -qxF -- "$refusal" &&
  [ "$(tr -d '\r' <"$work/post.out" | tail -1)" = "Exiting With Errorlevel 2" ] ||
  fail "refused post: the reason is not a line of its own: $(tr '\r\n' '//' <"$work/post.out")"
echo "windows-check: a refused post is a line of its own ($((SECONDS - started))s)"

# 2d. Two private mail clean-ups at once on 1,200 messages, half of them
# old: the lock the runs share beyond the end of EMAIL.HDR (LockFileEx)
# lets each mark a message and lower its recipient's count, never both;
# then /U:2 takes both back, byte for byte.
"$linux/bbs_node_sim" build "$work/mail" 4 10 1200 >/dev/null || fail "bbs_node_sim build failed"
cp -a "$work/mail" "$work/mail.before"
rm -f "$WINEPREFIX/drive_c/RG"
ln -s "$work/mail/RG" "$WINEPREFIX/drive_c/RG"
deleted_bits() { od -An -v -tu1 -w326 "$1" | awk '{ print $258 % 2 }'; }
mail_waiting() { od -An -v -tu1 -w512 "$1" | awk '{ print $457 }'; }
for run in 1 2; do
  (cd "$work/mail/RG" && timeout 120 wine "$windows/tarnbek.exe" /E:30 </dev/null \
    >"$work/mail$run.out" 2>&1) &
done
for run in 1 2; do wait -n || fail "/E:30 at once: a run ended with $?"; done
marked=$(paste <(deleted_bits "$work/mail.before/RG/MSGS/EMAIL.HDR") \
  <(deleted_bits "$work/mail/RG/MSGS/EMAIL.HDR") | awk '$1 == 0 && $2 == 1 { n++ } END { print n + 0 }')
lowered=$(paste <(mail_waiting "$work/mail.before/RG/DATA/USERS.DAT") \
  <(mail_waiting "$work/mail/RG/DATA/USERS.DAT") | awk '{ n += $1 - $2 } END { print n + 0 }')
[ "$marked" = 600 ] || fail "/E:30 at once: $marked messages newly marked, not 600"
[ "$lowered" = "$marked" ] || fail "/E:30 at once: counts lowered by $lowered for $marked marked"
(cd "$work/mail/RG" && timeout 120 wine "$windows/tarnbek.exe" /U:2 </dev/null \
  >"$work/mailundo.out" 2>&1) || fail "/U:2 after the two runs: exit level $?"
for file in MSGS/EMAIL.HDR DATA/USERS.DAT; do
  cmp -s "$work/mail.before/RG/$file" "$work/mail/RG/$file" || fail "/U:2 left $file changed"
done
rm -f "$WINEPREFIX/drive_c/RG"
ln -s "$work/native/RG" "$WINEPREFIX/drive_c/RG"
echo "windows-check: two /E:30 at once lowered each count once, /U:2 took both back ($((SECONDS - started))s)"

# 3. The main menu in a terminal: wine's console in tmux.
start_terminal || fail "the terminal did not start"
run_in_terminal -C "$work/native/RG" env WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
  wine "$windows/tarnbek.exe"
wait_for_text "Menu Operations" 30 || fail "no main menu: $(capture_screen)"
screen_row 7 | grep -qF "┤ Multitasking ├" || fail "no panel frame: $(screen_row 7)"
capture_screen | grep -qF "╔" || capture_screen | grep -qF "┌" || fail "no frame corners"
screen_row 8 | grep -qF " 1 Edit Twit Listing" || fail "entry 1: $(screen_row 8)"
MENU_ROWS=(8 9 10 11 12 15 16 18)
only_cyan_row 8 "${MENU_ROWS[@]}" || fail "the bar is not on entry 1"
capture_screen_with_colours | grep -qE $'\e\\[[0-9;]*(44|48;5;4)m' || fail "no blue background"
send_keys Down
only_cyan_row 9 "${MENU_ROWS[@]}" || fail "Down does not move the bar"
# Entry 1, the twit list; slot 9 edited in its field at column 25: "ab",
# Home (as ESC [ H, the form wine's console takes from tmux), "z": the z
# lands before the a. The line editor drops keys typed ahead of Home, so
# each key waits for the cursor to move.
send_keys 1
wait_for_text "Twit Listing" || fail "entry 1 does not open"
send_keys 9
send_keys -l ab
wait_for_cursor_column 27 || fail "ab did not reach the line editor: $(screen_row 19)"
send_keys -l $'\e[H'
wait_for_cursor_column 25 || fail "Home did not reach the line editor: $(screen_row 19)"
send_keys -l z
send_keys Enter
wait_for_text "ZAB" || fail "the z did not land before the a: $(screen_row 19)"
send_keys Q
# The twit list stands over part of the menu, whose title stays in sight:
# the menu is back, and waits for a key, once the list is gone.
wait_for_no_text "Quit; Return to Main Menu" || fail "the twit list stays after Q"
wait_for_text "Menu Operations" || fail "no menu after the twit list"
send_keys q
rc=$(wait_for_exit 30) || fail "still running after Q"
[ "$rc" = 0 ] || fail "exit level $rc after Q"
echo "windows-check: main menu in the console ok ($((SECONDS - started))s)"

# 3b. TARNDOC as the .zip leaves it: the manual beside tarndoc.exe, started
# from a directory that has none.
mkdir "$work/unpacked" "$work/nomanual"
cp "$windows/tarndoc.exe" doc/TARNBEK.DOC "$work/unpacked/"
run_in_terminal -C "$work/nomanual" env WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all \
  wine "$work/unpacked/tarndoc.exe"
wait_for_text "The Sysop's Manual" 30 || fail "tarndoc: no manual from beside the .exe: $(capture_screen)"
send_keys Escape
rc=$(wait_for_exit 30) || fail "tarndoc still running after Escape"
[ "$rc" = 0 ] || fail "tarndoc: exit level $rc after Escape"
echo "windows-check: tarndoc finds the manual beside the .exe ($((SECONDS - started))s)"

# 4. Ctrl-C in the console ends a headless run through its exit sequence:
# the menu waits for a key from the console, standard output is a file.
: >"$work/native/RG/TARNBEK.LOG"
run_in_terminal -C "$work/native/RG" bash -c \
  'WINEPREFIX="$1" WINEDEBUG=-all wine "$2" >"$3"' - "$WINEPREFIX" "$windows/tarnbek.exe" \
  "$work/stop.out"
for _ in $(seq 100); do
  grep -q "Menu Operations" "$work/stop.out" 2>/dev/null && break
  sleep 0.1
done
send_keys C-c
rc=$(wait_for_exit 30) || fail "still running after Ctrl-C"
[ "$rc" = 1 ] || fail "exit level $rc after Ctrl-C"
untimed "$work/native/RG/TARNBEK.LOG" | tr -d '\r' | grep -qxF -- "- Stopped By Ctrl-C" ||
  fail "no stop logged: $(tr "\n" "/" <"$work/native/RG/TARNBEK.LOG") out: $(tail -3 "$work/stop.out" | tr "\n" "/")"
untimed "$work/native/RG/TARNBEK.LOG" | tr -d '\r' | grep -qxF -- "- Exiting With Errorlevel 1" ||
  fail "no exit line after Ctrl-C"
echo "windows-check: Ctrl-C ends the run through its exit sequence ($((SECONDS - started))s)"
# 4b. A closed pipe on standard output stops a nightly run as Ctrl-C does.
: >"$work/native/RG/TARNBEK.LOG"
rc=0
# With pipefail the pipeline's status is tarnbek's: head ends with 0.
(cd "$work/native/RG" && timeout 60 wine "$windows/tarnbek.exe" /P /N /D /B=PIPE.TXT </dev/null \
  2>"$work/pipe.err" | head -c1 >/dev/null) || rc=$?
[ "$rc" = 1 ] || fail "closed pipe: exit level $rc: $(cat "$work/pipe.err")"
untimed "$work/native/RG/TARNBEK.LOG" | tr -d '\r' | grep -qxF -- "- Stopped: standard output closed" ||
  fail "closed pipe: no stop logged: $(tail -3 "$work/native/RG/TARNBEK.LOG")"
untimed "$work/native/RG/TARNBEK.LOG" | tr -d '\r' | grep -qxF -- "- Exiting With Errorlevel 1" ||
  fail "closed pipe: no exit line"
echo "windows-check: a closed pipe ends the run through its exit sequence ($((SECONDS - started))s)"
echo "windows-check: passed in $((SECONDS - started))s"
