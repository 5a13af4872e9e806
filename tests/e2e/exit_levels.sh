#!/usr/bin/env bash
# The exit level of every way a nightly run can end, headless as from cron,
# each on a fresh demo BBS: 0 when every requested job ran, 2 when the run
# went on but a job refused its request (the refusal logged under "%" for the
# auto-post, "-" for the others, and one line on standard error), 1 for a
# missing required file or input that ended while a key was needed. The jobs
# after a refusal still run where they always did (the bulletin after a
# refused post), and --help and --version answer from any directory.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
pristine=$E2E_DIR/pristine
mv "$DEMO_ROOT" "$pristine"

post=(-T=All -F=Lantern_Keeper -S=Weekly_News)
net=(/TN -T=Circuit_Sage -F=Lantern_Keeper -S=Hello)

# Changes to the fresh copy a case needs, in its main directory.
no_tarnbek_dat() { rm TARNBEK.DAT; }
big_text() { head -c 70000 /dev/zero | tr '\0' 'x' | fold -w 70 >BIG.TXT; }
no_general_base() { find msgs -iname 'general.hdr' -delete; }
log_auto_post_off() {  # the "%" gate of TWITS.DAT (byte 12951) off
  printf '\0' | dd of=TWITS.DAT bs=1 seek=12951 conv=notrunc status=none
}

# level | log category of the refusal ("" none) | standard error (a glob) | setup | switches
cases=$(
  cat <<EOF
0||||/N
0||||/?
0||||--help
0||||-h
0||||/P /N /R /E:30 /D /B=BULL.TXT
0||||/A=NEWS.TXT /TP=GENERAL ${post[*]}
0||||/A=NEWS.TXT /TE -T=Wren_Ashdown -F=Lantern_Keeper -S=News
0||||/A=NEWS.TXT ${net[*]} /Y=1:3699/42 /T=1:3699/50
0||||/E:0 /D
2|-|tarnbek: The Parameter /X is \*NOT\* a valid Parameter.||/P /X
2|-|tarnbek: Invalid Days To Remove Parameter /E:ABC - skipped /D /B=||/E:abc /D /B=BULL.TXT
2|-|tarnbek: Invalid Days To Remove Parameter /E: - skipped /D||/E: /D
2|-|tarnbek: Not Enough Parameters * has no to name (-T=)||/A=NEWS.TXT /TE
2|-|tarnbek: Not Enough Parameters * has no message type (/TE, /TN or /TP=)||/A=NEWS.TXT ${post[*]}
2|-|tarnbek: Not Enough Parameters * has no address of yours (/Y=)||/A=NEWS.TXT ${net[*]} /Y=
2|%|tarnbek: Auto-Post NEWS.TXT Refused - From User Not Found: Sysop Name||/A=NEWS.TXT /TP=GENERAL -T=All -F=Sysop_Name -S=Weekly_News /B=BULL.TXT
2|%|tarnbek: Auto-Post NEWS.TXT Refused - To User Not Found: Nobody||/A=NEWS.TXT /TE -T=Nobody -F=Lantern_Keeper -S=x
2|%|tarnbek: Auto-Post NOSUCH.TXT Refused - Text File NOSUCH.TXT: not found: tried */RG/NOSUCH.TXT; C: = * (TARNBEK_DRIVE_C)||/A=NOSUCH.TXT /TP=GENERAL ${post[*]}
2|%|tarnbek: Auto-Post NEWS.TXT Refused - Area Not Found: NOSUCH||/A=NEWS.TXT /TP=NOSUCH ${post[*]}
2|%|tarnbek: Auto-Post NEWS.TXT Refused - Message Base GENERAL.HDR: not found: tried */GENERAL.HDR; C: = *|no_general_base|/A=NEWS.TXT /TP=GENERAL ${post[*]}
2|%|tarnbek: Auto-Post NEWS.TXT Refused - Your Address 1:36X9/42: Net Messed||/A=NEWS.TXT ${net[*]} /Y=1:36x9/42
2|%|tarnbek: Auto-Post NEWS.TXT Refused - Invalid Address: 9:9/9.0 is none of the BBS's network addresses||/A=NEWS.TXT ${net[*]} /Y=9:9/9
2|%|tarnbek: Auto-Post BIG.TXT Refused - Too Large To Post: *|big_text|/A=BIG.TXT /TP=GENERAL ${post[*]}
2|%|tarnbek: Auto-Post Refused - no file name after /A=||/A= /TP=GENERAL ${post[*]}
2|%|tarnbek: Auto-Post Refused - no area file name after /TP=||/A=NEWS.TXT /TP= ${post[*]}
2||tarnbek: Auto-Post NEWS.TXT Refused - Area Not Found: NOSUCH|log_auto_post_off|/A=NEWS.TXT /TP=NOSUCH ${post[*]}
1||tarnbek: TARNBEK.DAT Invalid OR Missing: not found: tried */RG/TARNBEK.DAT; * enter the Multiple Message Base Editor once: it builds TARNBEK.DAT from MBASES.DAT|no_tarnbek_dat|/D
1||tarnbek: no more keys on standard input||
EOF
)

failures=0
fail_case() {
  echo "FAIL [$*]" >&2
  failures=$((failures + 1))
}

while IFS='|' read -r level category stderr setup switches; do
  root=$E2E_DIR/case
  rm -rf "$root"
  cp -a "$pristine" "$root"
  main=$root/RG
  [ -n "$setup" ] && (cd "$main" && "$setup")
  lines_before=$(cat "$main/TARNBEK.LOG" 2>/dev/null | wc -l)
  # shellcheck disable=SC2086  # the switches are split as on a command line
  (cd "$main" && TARNBEK_DRIVE_C="$root" "$TARNBEK" $switches </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
  rc=$?
  what="$switches -> $rc"
  [ "$rc" = "$level" ] || fail_case "$what: expected exit level $level; $(cat "$E2E_DIR/err")"
  grep -qxF "Exiting With Errorlevel $level" "$E2E_DIR/out" ||
    fail_case "$what: no exit line with level $level on standard output"
  err=$(cat "$E2E_DIR/err")
  if [ -z "$stderr" ]; then
    [ -z "$err" ] || fail_case "$what: standard error not empty: $err"
  else
    # shellcheck disable=SC2053  # the expected line is a glob
    [ "$(wc -l <"$E2E_DIR/err")" = 1 ] && [[ $err == $stderr ]] ||
      fail_case "$what: standard error is '$err', not '$stderr'"
  fi
  # The log: this run's lines, without time stamps and line ends.
  new_log=$(tail -n +"$((lines_before + 1))" "$main/TARNBEK.LOG" |
    sed -e 's/\r$//' -e 's/^\(.\) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] /\1 /')
  case $switches in
  /\? | --help | -h)  # the help reads no file of the BBS and writes none
    [ -z "$new_log" ] || fail_case "$what: the help wrote the log: $new_log" ;;
  *)
    grep -qxF -- "- Exiting With Errorlevel $level" <<<"$new_log" ||
      fail_case "$what: the log lacks the exit line" ;;
  esac
  if [ "$level" = 2 ]; then
    reason=${err#tarnbek: }
    if [ -n "$category" ]; then
      grep -qxF -- "$category $reason" <<<"$new_log" ||
        fail_case "$what: the log lacks '$category $reason': $new_log"
    else
      grep -qF -- "$reason" <<<"$new_log" && fail_case "$what: logged though the gate is off"
    fi
  fi
  # Every job before and after a refused post still ran.
  case $switches in
  *-F=Sysop_Name*/B=BULL.TXT*)
    [ -s "$main/BULL.TXT" ] || fail_case "$what: no bulletin after the refused post" ;;
  /E:abc*/B=BULL.TXT*)
    [ -e "$main/BULL.TXT" ] && fail_case "$what: the bulletin ran after bad days" ;;
  esac
done <<<"$cases"

# Into one file, as from cron: the refusal follows what was printed before it.
combined=$(cd "$pristine/RG" && TARNBEK_DRIVE_C="$pristine" "$TARNBEK" /A=NEWS.TXT /TP=NOSUCH \
  "${post[@]}" </dev/null 2>&1 | cat)
before=$(grep -nxF "Auto-Post (/A=NEWS.TXT)" <<<"$combined" | cut -d: -f1)
refusal=$(grep -n "^tarnbek: Auto-Post NEWS.TXT Refused" <<<"$combined" | cut -d: -f1)
[ -n "$before" ] && [ -n "$refusal" ] && [ "$before" -lt "$refusal" ] ||
  fail_case "the refusal is out of order in the combined output: $combined"

# The help without a terminal or any input: printed in full, level 0.
out=$(cd "$pristine/RG" && TARNBEK_DRIVE_C="$pristine" "$TARNBEK" /? </dev/null 2>&1)
grep -qxF "Syntax: TARNBEK [options]" <<<"$out" || fail_case "/? printed no help: $out"

# The help in an empty directory, a new sysop's first command: printed in
# full, with where to run the jobs, level 0, and nothing made there.
empty=$E2E_DIR/empty
for switch in --help -h /?; do
  rm -rf "$empty"
  mkdir "$empty"
  out=$(cd "$empty" && "$TARNBEK" "$switch" </dev/null 2>"$E2E_DIR/err")
  rc=$?
  [ "$rc" = 0 ] || fail_case "$switch in an empty directory: exit level $rc: $(cat "$E2E_DIR/err")"
  [ -s "$E2E_DIR/err" ] && fail_case "$switch in an empty directory: $(cat "$E2E_DIR/err")"
  grep -qxF "Syntax: TARNBEK [options]" <<<"$out" || fail_case "$switch: no help: $out"
  grep -qF "In the BBS main directory, the" <<<"$out" ||
    fail_case "$switch: the help does not say where to run the jobs: $out"
  [ -z "$(ls -A "$empty")" ] || fail_case "$switch: made files in an empty directory: $(ls -A "$empty")"
done
out=$(cd "$empty" && "$TARNDOC" --help </dev/null 2>&1)
rc=$?
[ "$rc" = 0 ] && grep -qF "Usage: tarndoc" <<<"$out" || fail_case "tarndoc --help: $rc '$out'"

# --version and tarndoc --version: from a directory that is no BBS, nothing read.
out=$(cd / && "$TARNBEK" --version </dev/null 2>&1)
rc=$?
[ "$rc" = 0 ] && [ "$out" = "tarnbek 2.01" ] || fail_case "tarnbek --version: $rc '$out'"
out=$(cd / && "$TARNDOC" --version </dev/null 2>&1)
rc=$?
[ "$rc" = 0 ] && [ "$out" = "tarndoc 1.00" ] || fail_case "tarndoc --version: $rc '$out'"
# Outside the BBS: level 1 and where to start instead.
out=$(cd "$E2E_DIR" && "$TARNBEK" /D </dev/null 2>&1 >/dev/null)
rc=$?
[ "$rc" = 1 ] && [ "$out" = "tarnbek: RENEGADE.DAT Invalid OR Missing: not found: tried $(cd "$E2E_DIR" && pwd -P)/RENEGADE.DAT; start tarnbek in the BBS main directory, the one that holds RENEGADE.DAT" ] ||
  fail_case "outside the BBS: $rc '$out'"

[ "$failures" = 0 ] || e2e_fail "$failures of the cases failed"
echo "exit levels: ok"
