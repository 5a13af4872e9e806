#!/usr/bin/env bash
# Messages about a file, as an ordinary user meets them: the BBS belongs to
# that user (nobody here), and each case spoils one file. Every message
# names the file, why it could not be used and the host path tried, in one
# line on standard error and in the log, and the run ends with its exit
# level. Last, the whole board belonging to root, as after a first run with
# sudo: the run names the file it cannot make and whose it is.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
if [ "$(id -u)" != 0 ]; then
  echo "file messages: skipped, needs root to play an ordinary user"
  exit 0
fi
make_demo
printf 'Welcome to the weekly news.\r\nSee you on the board.\r\n' >"$DEMO_MAIN/NEWS.TXT"
pristine=$E2E_DIR/pristine
mv "$DEMO_ROOT" "$pristine"
chmod 755 "$E2E_DIR"
post=(/TP=GENERAL -T=All -F=Lantern_Keeper -S=Weekly_News)

# Changes to the fresh copy a case needs, in its main directory, as root.
no_area_file() { rm DATA/MBASES.DAT; }
private_text() { chown root:root NEWS.TXT && chmod 600 NEWS.TXT; }
read_only_users() { find DATA -iname users.dat -exec chmod 444 {} +; }
companions_a_directory() { rm TARNBEK.DAT && mkdir TARNBEK.DAT; }
owned_by_root() { chown -R root:root "$DEMO_ROOT"; }

# level | setup | standard error (a glob; * is the scratch directory) | switches
cases=$(
  cat <<EOF
1|no_area_file|tarnbek: MBASES.DAT Invalid OR Missing: not found: tried */RG/DATA/MBASES.DAT; C: = * (TARNBEK_DRIVE_C)|/D
2|private_text|tarnbek: Auto-Post NEWS.TXT Refused - Text File NEWS.TXT: permission denied: it belongs to root (rw-------) and this run is nobody: tried */RG/NEWS.TXT; C: = * (TARNBEK_DRIVE_C)|/A=NEWS.TXT ${post[*]}
2|read_only_users|tarnbek: USERS.DAT Cannot Be Written (Read-Only): C:\\\\RG\\\\DATA\\\\USERS.DAT - 4 Old Private Messages Were Not Deleted, As Their Recipients' Mail Counts Could Not Be Lowered (read-only: tried */RG/DATA/Users.Dat; C: = * (TARNBEK_DRIVE_C))|/E:30
2|companions_a_directory|tarnbek: Scan Marks Not Removed - TARNBEK.DAT: not an ordinary file (a directory): tried */RG/TARNBEK.DAT; C: = * (TARNBEK_DRIVE_C)|/R
2||tarnbek: Auto-Post Refused - no file name after /A=|/A= ${post[*]}
1|owned_by_root|tarnbek: TWITS.DAT exists but cannot be written: permission denied: it belongs to root (rw-r--r--) and this run is nobody (*/RG/TWITS.DAT); run tarnbek as root, who owns the directory (sudo -u root tarnbek)|/D
EOF
)

failures=0
fail_case() {
  echo "FAIL [$*]" >&2
  failures=$((failures + 1))
}
while IFS='|' read -r level setup stderr switches; do
  rm -rf "$DEMO_ROOT"
  cp -a "$pristine" "$DEMO_ROOT"
  chown -R nobody:nogroup "$DEMO_ROOT"
  [ -n "$setup" ] && (cd "$DEMO_MAIN" && "$setup")
  lines_before=$(cat "$DEMO_MAIN/TARNBEK.LOG" 2>/dev/null | wc -l)
  # shellcheck disable=SC2086  # the switches are split as on a command line
  (cd "$DEMO_MAIN" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK" $switches </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
  rc=$?
  what="${setup:-as it is}: $switches -> $rc"
  [ "$rc" = "$level" ] || fail_case "$what: expected exit level $level; $(cat "$E2E_DIR/err")"
  # The job's own line last; before it at most the file layer's refusal of
  # the same file (a directory where a file belongs), which the job then
  # takes for a missing one.
  err=$(tail -n 1 "$E2E_DIR/err")
  before=$(head -n -1 "$E2E_DIR/err")
  # shellcheck disable=SC2053  # the expected line is a glob
  [[ $err == $stderr ]] && { [ -z "$before" ] || [[ $before == "tarnbek: "*" Not Used: "* &&
    "$(wc -l <<<"$before")" = 1 ]]; } ||
    fail_case "$what: standard error is '$(cat "$E2E_DIR/err")', not '$stderr'"
  # The same words in the log where there is one to write, and in the report
  # (the log's and the report's run-time error in the log's capitals).
  reason=${err#tarnbek: }
  if [ "$setup" != owned_by_root ]; then
    tail -n +"$((lines_before + 1))" "$DEMO_MAIN/TARNBEK.LOG" | sed -e 's/\r$//' |
      grep -qiF -- "${reason:0:200}" || fail_case "$what: the log lacks '$reason'"
  fi
  grep -qiF -- "$reason" "$E2E_DIR/out" || fail_case "$what: the report lacks '$reason'"
  [ "$(tail -1 "$E2E_DIR/out")" = "Exiting With Errorlevel $level" ] ||
    [ "$(tail -1 "$E2E_DIR/out")" = "Exiting With Run-Time Error 005 at $(sed -n 's/^Exiting With Run-Time Error 005 at //p' "$E2E_DIR/out")" ] ||
    fail_case "$what: the report ends: $(tail -1 "$E2E_DIR/out")"
done <<<"$cases"
[ "$failures" = 0 ] || e2e_fail "$failures of the cases failed"
echo "file messages: ok"
