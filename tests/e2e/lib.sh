# shellcheck shell=bash
# End-to-end runs in a real terminal: the programs in tmux at exactly 80x25
# with a UTF-8 locale, driven with send-keys and read back with capture-pane.
#
# A script sources this file and calls e2e_init "$@" first (its arguments:
# the tarnbek binary, the tarndoc binary, the build's bin directory). Every
# script gets its own tmux server (a private socket), so scripts run in
# parallel, and the server is killed when the script exits.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"
#   start_terminal
#   run_in_terminal -C "$bbs" "$TARNBEK" /?
#   wait_for_text "Command-Line Options" || e2e_fail "no help screen"
#   send_keys Enter
#   rc=$(wait_for_exit) || e2e_fail "still running"
#   check_terminal_restored || e2e_fail "terminal left broken"

E2E_COLUMNS=80
E2E_ROWS=25
E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds a wait may take before the test fails

# Sets TARNBEK, TARNDOC and BIN_DIR from the script's arguments and makes the
# scratch directory. tmux is a dependency of the project: without it the
# test fails, it is not skipped.
e2e_init() {
  # shellcheck disable=SC2034  # for the scripts that source this file
  TARNBEK=${1:?usage: $0 path-to-tarnbek path-to-tarndoc bin-dir}
  # shellcheck disable=SC2034
  TARNDOC=${2:?usage: $0 path-to-tarnbek path-to-tarndoc bin-dir}
  # shellcheck disable=SC2034
  BIN_DIR=${3:?usage: $0 path-to-tarnbek path-to-tarndoc bin-dir}
  if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed (make deps installs it)" >&2
    exit 1
  fi
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tarn-e2e.XXXXXX")
  E2E_SOCKET="tarn-e2e-$$-${RANDOM}"
  E2E_SESSION=e2e
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  kill_terminal
  [ -n "${E2E_DIR:-}" ] && rm -rf "$E2E_DIR"
}

# tmux on this script's own server, without the user's configuration.
e2e_tmux() {
  tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"
}

# A detached terminal of exactly 80x25 (no status line) with a bare bash in
# it, UTF-8 and TERM=xterm-256color, ready at its prompt.
start_terminal() {
  cat >"$E2E_DIR/tmux.conf" <<'EOF'
set -g status off
set -g default-terminal xterm-256color
set -g history-limit 1000
set -g remain-on-exit off
EOF
  LANG=C.UTF-8 LC_ALL=C.UTF-8 e2e_tmux -u new-session -d -s "$E2E_SESSION" \
    -x "$E2E_COLUMNS" -y "$E2E_ROWS" \
    env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color PS1='$ ' \
    bash --norc --noprofile -i || return 1
  local size
  size=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_width}x#{pane_height}')
  if [ "$size" != "${E2E_COLUMNS}x${E2E_ROWS}" ]; then
    echo "the terminal is $size, not ${E2E_COLUMNS}x${E2E_ROWS}" >&2
    return 1
  fi
  wait_for_text '$' || return 1
}

# Runs a command in the terminal: run_in_terminal [-C dir] command [args...].
# The screen is cleared first, so that only the program's own output is on
# it; the arguments are quoted as given. Does not wait for the command.
run_in_terminal() {
  local dir=
  if [ "${1:-}" = "-C" ]; then
    dir=$2
    shift 2
  fi
  rm -f "$E2E_DIR/rc" "$E2E_DIR/stty"
  {
    echo "clear"
    # A subshell, so that its stty sees the terminal exactly as the program
    # left it: interactive bash repairs the modes after a job killed by a
    # signal, and would hide a program that broke them.
    printf '('
    [ -n "$dir" ] && printf 'cd %q && ' "$dir"
    printf '%q ' "$@"
    # shellcheck disable=SC2016  # expanded by the terminal's shell
    printf '; rc=$?; stty -a >%q 2>&1; echo $rc >%q)\n' "$E2E_DIR/stty" "$E2E_DIR/rc"
  } >"$E2E_DIR/run.sh"
  e2e_tmux send-keys -t "$E2E_SESSION" -l ". $E2E_DIR/run.sh"
  e2e_tmux send-keys -t "$E2E_SESSION" Enter
}

# The screen as text, one line per row (trailing blanks cut by tmux).
capture_screen() {
  e2e_tmux capture-pane -p -t "$E2E_SESSION"
}

# The screen with its colours, as SGR escape sequences.
capture_screen_with_colours() {
  e2e_tmux capture-pane -p -e -t "$E2E_SESSION"
}

# Row n (from 1) of the screen.
screen_row() {
  capture_screen | sed -n "${1}p"
}

# Waits until the text shows on the screen: wait_for_text text [seconds].
wait_for_text() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while :; do
    capture_screen | grep -qF -- "$text" && return 0
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out after ${timeout}s waiting for: $text" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The screen once a repaint has finished: two captures 0.1 s apart agree.
settled_screen() {
  local before now deadline=$((SECONDS + E2E_TIMEOUT))
  before=$(capture_screen)
  while :; do
    sleep 0.1
    now=$(capture_screen)
    if [ "$now" = "$before" ] || [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "$now"
      return 0
    fi
    before=$now
  done
}

# Waits until the whole screen reads as expected (a text may show before the
# rest of a repaint has arrived): wait_for_screen expected [seconds].
wait_for_screen() {
  local expected=$1 timeout=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while :; do
    [ "$(capture_screen)" = "$expected" ] && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# Waits until row ROW (from 1) of the screen matches the extended regular
# expression: wait_for_row ROW REGEX [seconds].
wait_for_row() {
  local row=$1 pattern=$2 timeout=${3:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  until screen_row "$row" | grep -qE -- "$pattern"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out after ${timeout}s waiting for row $row to match: $pattern" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Waits until the text is gone from the screen: wait_for_no_text text [seconds].
wait_for_no_text() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  while capture_screen | grep -qF -- "$text"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out after ${timeout}s waiting for this to go: $text" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Waits for the command of run_in_terminal to end and prints its exit
# status (128 + n when signal n killed it): wait_for_exit [seconds].
wait_for_exit() {
  local timeout=${1:-$E2E_TIMEOUT}
  local deadline=$((SECONDS + timeout))
  until [ -s "$E2E_DIR/rc" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out after ${timeout}s waiting for the program to end" >&2
      return 1
    fi
    sleep 0.05
  done
  cat "$E2E_DIR/rc"
}

# Keys by tmux's names: send_keys Enter Escape Up Down PageUp F1 C-y q ...
send_keys() {
  e2e_tmux send-keys -t "$E2E_SESSION" "$@"
}

# Text typed as it is, character by character.
type_text() {
  e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"
}

# Makes the terminal another size (to see the notice of a small one).
resize_terminal() {
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
}

# After the program ended (wait_for_exit): the terminal is as the shell
# needs it. The line discipline is cooked with echo, the full-screen mode is
# left, and the cursor shows. Says what is wrong and fails otherwise.
check_terminal_restored() {
  local problems=() mode
  if [ ! -s "$E2E_DIR/stty" ]; then
    echo "no terminal modes recorded: did the program end?" >&2
    return 1
  fi
  for mode in echo icanon isig icrnl opost; do
    grep -qE "(^|[ ;])-$mode([ ;]|$)" "$E2E_DIR/stty" && problems+=("$mode off")
  done
  [ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{alternate_on}')" = 1 ] &&
    problems+=("still in the full-screen (alternate) screen")
  [ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_flag}')" = 0 ] &&
    problems+=("cursor hidden")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "terminal not restored: ${problems[*]}" >&2
    return 1
  fi
  # And the shell still answers.
  type_text "echo shell-is-back-\$((6*7))"
  send_keys Enter
  wait_for_text "shell-is-back-42"
}

# The pid of the program run_in_terminal started (a descendant of the
# terminal's shell, found by its name) once it runs: program_pid path-or-name.
program_pid() {
  local name pids pid _
  name=$(basename "$1")
  name=${name:0:15}  # the kernel keeps 15 characters of a command's name
  pids=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_pid}')
  for _ in 1 2 3 4; do
    pids=$(for pid in $pids; do pgrep -P "$pid"; done)
    for pid in $pids; do
      if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ]; then
        echo "$pid"
        return 0
      fi
    done
  done
  return 1
}

# The bytes the process PID has read so far, its keys among them.
bytes_read() {
  awk '$1 == "rchar:" { print $2 }' "/proc/$1/io" 2>/dev/null
}

# Waits until the program PID has taken the keys just sent: it has read at
# least COUNT bytes (1 unless given) more than the BEFORE that bytes_read
# gave, and for three tenths of a second it has slept and read nothing more.
# For keys that change nothing on the screen: a key sent while they are
# still handled would be dropped as typed ahead.
# wait_for_keys_taken PID BEFORE [COUNT]
wait_for_keys_taken() {
  local pid=$1 before=$2 count=${3:-1} deadline=$((SECONDS + E2E_TIMEOUT)) now last= calm=0 state
  if [ -z "$before" ]; then  # no /proc to read: a pause has to do
    sleep 0.5
    return 0
  fi
  while [ "$SECONDS" -lt "$deadline" ]; do
    now=$(bytes_read "$pid")
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)
    if [ -n "$now" ] && [ "$now" -ge $((before + count)) ] && [ "$now" = "$last" ] &&
      [ "$state" = S ]; then
      calm=$((calm + 1))
      [ "$calm" -ge 6 ] && return 0
    else
      calm=0
    fi
    last=$now
    sleep 0.05
  done
  return 1
}

# Waits until the program PID is at rest in a wait: for three tenths of a
# second it has slept and read nothing. wait_for_idle PID
wait_for_idle() {
  wait_for_keys_taken "$1" "$(bytes_read "$1")" 0
}

# Sends keys (by tmux's names) and waits until the program PROGRAM (a path
# or a name, as program_pid takes it) has taken them:
# send_keys_taken PROGRAM KEY...
send_keys_taken() {
  local pid before
  pid=$(program_pid "$1") || {
    echo "$1 is not running" >&2
    return 1
  }
  shift
  before=$(bytes_read "$pid")
  send_keys "$@"
  wait_for_keys_taken "$pid" "$before"
}

# Waits until, of the rows listed, only the first shows a cyan background
# (SGR 46, or 48;5;6 for a TERM with 256-colour forms such as rxvt-unicode):
# where a menu bar or a list highlight is. As long as any other wait at
# most, so a loaded machine does not fail it. only_cyan_row ROW OTHER...
only_cyan_row() {
  local row=$1 deadline=$((SECONDS + E2E_TIMEOUT)) other ok
  shift
  while :; do
    ok=1
    for other in "$row" "$@"; do
      if capture_screen_with_colours | sed -n "${other}p" | grep -qE $'\e\\[(46|48;5;6)m'; then
        [ "$other" = "$row" ] || ok=0
      else
        [ "$other" = "$row" ] && ok=0
      fi
    done
    [ "$ok" = 1 ] && return 0
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# Waits until the cursor is in the screen column given (from 1). The line
# editor drops keys typed ahead of a cursor key, as the area list and the
# menus drop keys typed ahead of their redraw: the next key waits for this.
wait_for_cursor_column() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [ "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_x}')" = $(($1 - 1)) ]; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# The demo BBS written by make_demo_bbs under the scratch directory: sets
# DEMO_ROOT (drive C:) and DEMO_MAIN (the BBS main directory).
make_demo() {
  DEMO_ROOT="$E2E_DIR/demo"
  DEMO_MAIN="$DEMO_ROOT/RG"
  "$BIN_DIR/make_demo_bbs" "$DEMO_ROOT" >/dev/null || e2e_fail "make_demo_bbs failed"
}

# tarnbek started in the terminal on the demo BBS (make_demo), with the
# variables given set (TERM=...), and its main menu shown; fails when the
# menu does not come: run_demo_menu [NAME=VALUE...]
run_demo_menu() {
  run_in_terminal -C "$DEMO_MAIN" env TARNBEK_DRIVE_C="$DEMO_ROOT" "$@" "$TARNBEK"
  wait_for_text "Menu Operations"
}

# The smallest BBS the program starts in: RENEGADE.DAT in DIR naming the
# data, message and netmail directories on drive C: (DIR itself), STRING.DAT
# and SCHEME.DAT. Prints DIR. make_mini_bbs DIR
make_mini_bbs() {
  local dir=$1
  mkdir -p "$dir/DATA" "$dir/MSGS" "$dir/NETMAIL"
  head -c 9471 /dev/zero >"$dir/RENEGADE.DAT"
  put_pstring "$dir/RENEGADE.DAT" 0 'C:\DATA\'
  put_pstring "$dir/RENEGADE.DAT" 164 'C:\MSGS\'
  put_pstring "$dir/RENEGADE.DAT" 5956 'C:\NETMAIL\'
  head -c 4166 /dev/zero >"$dir/DATA/STRING.DAT"
  head -c 231 /dev/zero >"$dir/DATA/SCHEME.DAT"
  echo "$dir"
}

# Writes a length-prefixed string into a file at a byte offset.
put_pstring() {
  local file=$1 offset=$2 text
  text=$(printf '%b' "$3")
  { printf "\\$(printf '%03o' "${#text}")"; printf '%s' "$text"; } |
    dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# A program killed with SIGKILL at a random moment of its run, for the runs
# that must leave every file whole whenever they stop. A STARTER function
# starts the program in the background and sets $pid; the tree it works on
# is made afresh from a pristine copy before each run:
#
#   fresh_tree "$E2E_DIR/old" "$work"
#   timed_run my_starter args || e2e_fail "..."   # RUN_MS: how long it took
#   fresh_tree "$E2E_DIR/old" "$work"
#   killed_at_random "$RUN_MS" my_starter args    # KILL_DELAY: when it fell
#
# fresh_tree PRISTINE WORK: WORK as a copy of PRISTINE.
fresh_tree() {
  rm -rf "$2"
  cp -a "$1" "$2"
}

now_ms() {
  date +%s%3N
}

# Runs STARTER ARGS... to its end; sets RUN_MS and returns its exit status.
timed_run() {
  local start rc
  start=$(now_ms)
  "$@"
  wait "$pid"
  rc=$?
  # shellcheck disable=SC2034  # for the scripts that source this file
  RUN_MS=$(($(now_ms) - start))
  return "$rc"
}

# Runs STARTER ARGS... and kills it after a random delay of 0 to MS
# milliseconds (KILL_DELAY); returns its exit status: 137 when the kill fell
# inside the run, the run's own when it had ended before.
killed_at_random() {
  local max=$1 rc
  shift
  # shellcheck disable=SC2034  # for the scripts that source this file
  KILL_DELAY=$((RANDOM % (max + 1)))
  "$@"
  sleep "$(awk -v ms="$KILL_DELAY" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=$?
  return "$rc"
}

kill_terminal() {
  [ -n "${E2E_SOCKET:-}" ] && e2e_tmux kill-server >/dev/null 2>&1
  return 0
}

# Fails the test: the message, then the screen as it was.
e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  capture_screen >&2 || true
  echo "----------------" >&2
  exit 1
}

# Run directly (ctest runs every tests/e2e/*.sh, this file too), the library
# checks itself: the terminal comes up at 80x25, shows UTF-8, and a plain
# command leaves it as the shell needs it.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  e2e_init "$@"
  start_terminal || e2e_fail "the terminal did not start"
  run_in_terminal printf '%s\n' "ready ═══ café"
  wait_for_text "ready ═══ café" || e2e_fail "UTF-8 text did not show"
  [ "$(wait_for_exit "$E2E_TIMEOUT")" = 0 ] || e2e_fail "the command failed"
  check_terminal_restored || e2e_fail "the terminal was left broken"
  echo "e2e library: ok"
fi
