#!/usr/bin/env bash
# In a real terminal the screen is gone when the program ends; the reason for
# a non-zero exit level must still be there below the exit line, in one line
# on standard error: a start outside the BBS, a missing TARNBEK.DAT (with how
# to make it), a refused auto-post, a run-time error with its file.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
start_terminal || e2e_fail "the terminal did not start"

# The screen with wrapped lines joined, so that a long line is found whole.
joined_screen() {
  e2e_tmux capture-pane -p -J -t "$E2E_SESSION"
}
wait_for_line() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until joined_screen | grep -qxF -- "$1"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
# run_case level expected-line dir switches... (EXIT_LINE: the screen's last words)
run_case() {
  local level=$1 line=$2 dir=$3 rc
  shift 3
  run_in_terminal -C "$dir" env TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK" "$@"
  rc=$(wait_for_exit) || e2e_fail "$*: did not end"
  [ "$rc" = "$level" ] || e2e_fail "$*: exit level $rc"
  wait_for_text "${EXIT_LINE:-Exiting With Errorlevel $level}" || e2e_fail "$*: no exit line"
  wait_for_line "$line" || e2e_fail "$*: the screen lacks: $line"
  [ "$(joined_screen | grep -c '^tarnbek: ')" = 1 ] || e2e_fail "$*: not one line on standard error"
  check_terminal_restored || e2e_fail "$*: terminal left broken"
}

outside=$(cd "$E2E_DIR" && pwd -P)
run_case 1 "tarnbek: RENEGADE.DAT Invalid OR Missing: not found: tried $outside/RENEGADE.DAT; start tarnbek in the BBS main directory, the one that holds RENEGADE.DAT" \
  "$E2E_DIR" /D

root=$(cd "$DEMO_ROOT" && pwd -P)
mv "$DEMO_MAIN/TARNBEK.DAT" "$E2E_DIR/TARNBEK.DAT"
run_case 1 "tarnbek: TARNBEK.DAT Invalid OR Missing: not found: tried $root/RG/TARNBEK.DAT; C: = $root (TARNBEK_DRIVE_C); run tarnbek without switches in the BBS main directory and enter the Multiple Message Base Editor once: it builds TARNBEK.DAT from MBASES.DAT" \
  "$DEMO_MAIN" /D
mv "$E2E_DIR/TARNBEK.DAT" "$DEMO_MAIN/TARNBEK.DAT"

run_case 2 "tarnbek: Auto-Post NEWS.TXT Refused - From User Not Found: Sysop Name" \
  "$DEMO_MAIN" /A=NEWS.TXT /TP=GENERAL -T=All -F=Sysop_Name -S=Weekly_News

head -c 100 "$DEMO_MAIN/RENEGADE.DAT" >"$E2E_DIR/short.dat"
cp "$E2E_DIR/short.dat" "$DEMO_MAIN/RENEGADE.DAT"
EXIT_LINE="Exiting With Run-Time Error 100 at " \
  run_case 1 "tarnbek: run-time error 100 (disk read error): RENEGADE.DAT: shorter than a record" "$DEMO_MAIN" /D
echo "exit reasons: ok"
