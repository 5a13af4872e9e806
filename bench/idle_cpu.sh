#!/usr/bin/env bash
# How much processor time TARNBEK takes while it only waits for a key. On DOS
# an idle program gave its time slices back to DESQview or Windows; here the
# wait must block in the kernel. Runs `tarnbek /?` in a BBS directory in an
# 80x25 terminal (tmux), waits for the help screen, and measures the
# process's CPU time (user + system) over five seconds of waiting.
#
#   bench/idle_cpu.sh bbs-dir [path-to-tarnbek]
#
# Prints the figure and fails when it is over 0.05 seconds.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bbs=${1:?usage: $0 bbs-dir [path-to-tarnbek]}
tarnbek=${2:-${TARNBEK:-$here/../build/tarnbek}}
idle_seconds=5
limit=0.05

[ -d "$bbs" ] || { echo "no BBS directory: $bbs" >&2; exit 2; }
[ -x "$tarnbek" ] || { echo "no tarnbek program: $tarnbek" >&2; exit 2; }
tarnbek=$(cd "$(dirname "$tarnbek")" && pwd)/$(basename "$tarnbek")

# shellcheck source=tests/e2e/lib.sh
source "$here/../tests/e2e/lib.sh"
e2e_init "$tarnbek" - "$(dirname "$tarnbek")"

# User plus system time of a process, in clock ticks. The name field of
# /proc/PID/stat may hold blanks, so the fields are counted after its ")".
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat") || return 1
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $((${12} + ${13}))  # fields 14 and 15: utime, stime
}

start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$tarnbek" /?
wait_for_text "Command-Line Options" || e2e_fail "no help screen"
wait_for_text "(Any Key To Continue)" || e2e_fail "the help screen does not wait for a key"
pid=$(program_pid "$tarnbek") || e2e_fail "cannot find the tarnbek process"

before=$(cpu_ticks "$pid") || e2e_fail "tarnbek ended while it should wait"
sleep "$idle_seconds"  # the measurement itself: five seconds of nothing to do
after=$(cpu_ticks "$pid") || e2e_fail "tarnbek ended while it should wait"

ticks_per_second=$(getconf CLK_TCK)
used=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", t / hz }')
echo "idle CPU: $used s in ${idle_seconds} s of waiting for a key (limit $limit s)"

send_keys Enter
wait_for_exit 10 >/dev/null || e2e_fail "tarnbek did not end after the key"

if awk -v used="$used" -v limit="$limit" 'BEGIN { exit !(used > limit) }'; then
  echo "FAIL: tarnbek used the processor while it waited" >&2
  exit 1
fi
