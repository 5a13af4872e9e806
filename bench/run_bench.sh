#!/usr/bin/env bash
# The nightly jobs against their physical limits, on a large BBS that is
# generated once and kept under BUILD_DIR/bench-bbs.
#
#   bench/run_bench.sh BUILD_DIR
#
# Each figure is the median of paired runs (hyperfine, whole process, the
# same preparation before every run of both commands): /D against reading
# every .HDR once with cat, with two thirds and with one tenth of the
# headers old enough (and, as a figure, against a C loop that marks the same
# headers and writes them back, the least such a job can do); /P /R against a minimal C loop over the same *.MSG
# files (open for reading and writing, read the 190-byte header, compare,
# close); both at most 1.5 times their loop with the files read once before,
# as a nightly run finds them, and the same runs again with the files
# dropped from the page cache before every run (figures only: the disk
# decides those). /B= against opening and sizing each .HDR (when this build
# has the bulletin); peak resident memory of /D and /P /R against the same
# jobs on a tiny BBS. Prints a table of the figures and the targets.
# BENCH_RUNS (5) and BENCH_COLD_RUNS (3) set the runs per figure.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
tarnbek=$build/tarnbek
gen=$build/bench/make_bench_bbs
drop=$build/bench/drop_cache
loop=$build/bench/msg_loop
runs=${BENCH_RUNS:-5}
cold_runs=${BENCH_COLD_RUNS:-3}
for tool in "$tarnbek" "$gen" "$drop" "$loop"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (make build)" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is missing (make bench-deps)" >&2; exit 2; }

bbs=$build/bench-bbs
large=$bbs/large
tiny=$bbs/tiny
if [ ! -f "$large/RG/BENCH.SHAPE" ]; then
  echo "Generating the large BBS in $large (once) ..."
  rm -rf "$large"
  "$gen" "$large"
fi
if [ ! -f "$tiny/RG/BENCH.SHAPE" ]; then
  rm -rf "$tiny"
  "$gen" --tiny "$tiny"
fi

hdrs="$large/RG/MSGS/*.HDR"
echo_dirs="$large/RG/ECHO1 $large/RG/ECHO2 $large/RG/ECHO3 $large/RG/ECHO4"
run_in() {  # a headless run of tarnbek in a BBS's main directory
  echo "cd '$1/RG' && TARNBEK_DRIVE_C='$1' '$tarnbek' ${*:2} </dev/null >/dev/null"
}
fresh_headers="'$gen' --headers '$large' && '$drop' '$large/RG/MSGS' 2>/dev/null && cat $hdrs >/dev/null"

# A nightly run finds its files read from disk earlier, not freshly written:
# drop everything from the page cache and read it back once.
"$gen" --days 365 "$large"
"$drop" "$large" "$tiny"
cat $hdrs >/dev/null
find "$large/RG" -name '*.MSG' -exec cat {} + >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
median() {  # the median of command $2 in hyperfine's JSON $1, in ms
  python3 -c "import json,sys; print('%.1f' % (json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]['median']*1000))" "$1" "$2"
}
measure() {  # name prepare limit-command job-command [runs]
  local name=$1 prepare=$2
  hyperfine --shell=bash --runs "${5:-$runs}" --warmup 1 --style basic --prepare "$prepare" \
    --export-json "$results/$name.json" -n limit "$3" -n tarnbek "$4"
}
rows=()
add_row() {  # job limit-name json target-ratio
  local limit job ratio verdict target
  limit=$(median "$3" 0)
  job=$(median "$3" 1)
  ratio=$(awk -v j="$job" -v l="$limit" 'BEGIN { printf "%.2f", j / l }')
  verdict=$(awk -v r="$ratio" -v t="$4" 'BEGIN { print (t == "-" ? "(figure)" : r <= t ? "ok" : "OVER") }')
  target=$([ "$4" = - ] && echo - || echo "<=${4}x")
  rows+=("$(printf '%-22s %-26s %10s %10s %7sx %6s  %s' "$1" "$2" "$job" "$limit" "$ratio" "$target" "$verdict")")
}

cold_headers="'$gen' --headers '$large' && '$drop' '$large/RG/MSGS' 2>/dev/null"
cold_messages="'$drop' $echo_dirs 2>/dev/null"

echo; echo "== /D, two thirds of the headers old enough"
measure d23 "$fresh_headers" "cat $hdrs >/dev/null" "$(run_in "$large" /D)"
add_row "/D (2/3 old)" "cat *.HDR" "$results/d23.json" 1.5
echo; echo "== /D, two thirds old, against the C loop that marks the same headers"
measure d23mark "$fresh_headers" "'$loop' mark '$large/RG/MSGS' 365 >/dev/null" \
  "$(run_in "$large" /D)"
add_row "/D (2/3 old)" "C loop marking them" "$results/d23mark.json" -
echo; echo "== /D, two thirds old, page cache dropped before each run"
measure d23cold "$cold_headers" "cat $hdrs >/dev/null" "$(run_in "$large" /D)" "$cold_runs"
add_row "/D (2/3 old) cold" "cat *.HDR" "$results/d23cold.json" -

echo; echo "== /D, one tenth of the headers old enough"
"$gen" --days 985 "$large"
measure d10 "$fresh_headers" "cat $hdrs >/dev/null" "$(run_in "$large" /D)"
add_row "/D (1/10 old)" "cat *.HDR" "$results/d10.json" 1.5
echo; echo "== /D, one tenth old, against the C loop that marks the same headers"
measure d10mark "$fresh_headers" "'$loop' mark '$large/RG/MSGS' 985 >/dev/null" \
  "$(run_in "$large" /D)"
add_row "/D (1/10 old)" "C loop marking them" "$results/d10mark.json" -
echo; echo "== /D, one tenth old, page cache dropped before each run"
measure d10cold "$cold_headers" "cat $hdrs >/dev/null" "$(run_in "$large" /D)" "$cold_runs"
add_row "/D (1/10 old) cold" "cat *.HDR" "$results/d10cold.json" -
"$gen" --days 365 "$large"
"$gen" --headers "$large"

msg_loop="'$loop' msg 'JOE TWIT' 'ANNOYING PERSON' $echo_dirs >/dev/null"
echo; echo "== /P /R against the C loop over the *.MSG files"
measure pr ":" "$msg_loop" "$(run_in "$large" /P /R)"
add_row "/P /R" "C loop over *.MSG" "$results/pr.json" 1.5
echo; echo "== /P /R, page cache dropped before each run"
measure prcold "$cold_messages" "$msg_loop" "$(run_in "$large" /P /R)" "$cold_runs"
add_row "/P /R cold" "C loop over *.MSG" "$results/prcold.json" -
find "$large/RG" -name '*.MSG' -exec cat {} + >/dev/null

echo; echo "== /B= against opening and sizing each .HDR"
if (cd "$large/RG" && TARNBEK_DRIVE_C="$large" "$tarnbek" /B=BENCH.BUL </dev/null 2>&1) |
  grep -q "Not Available"; then
  rows+=("$(printf '%-22s %s' "/B=" "skipped: this build has no activity bulletin")")
else
  measure b ":" "'$loop' size '$large/RG/MSGS' >/dev/null" "$(run_in "$large" /B=BENCH.BUL)"
  add_row "/B=" "open and size each .HDR" "$results/b.json" 10
fi

echo; echo "== peak resident memory"
peak_kb() {  # BBS job...
  (cd "$1/RG" && TARNBEK_DRIVE_C="$1" /usr/bin/time -f '%M' "$tarnbek" "${@:2}" </dev/null \
    2>&1 >/dev/null | tail -1)
}
for job in "/D" "/P /R"; do
  "$gen" --headers "$large"
  # shellcheck disable=SC2086
  big=$(peak_kb "$large" $job)
  # shellcheck disable=SC2086
  small=$(peak_kb "$tiny" $job)
  over=$((big - small))
  verdict=$([ "$over" -le 4096 ] && echo ok || echo OVER)
  rows+=("$(printf '%-22s %-26s %8s KB %8s KB  +%s KB  <=+4096 KB  %s' "memory $job" "tiny BBS" "$big" "$small" "$over" "$verdict")")
done
"$gen" --headers "$large"

echo; echo "== processor time while waiting for a key (the help screen in tmux)"
idle=$("$(dirname "$0")/idle_cpu.sh" "$tiny/RG" "$tarnbek" 2>&1 | tail -1) || true
rows+=("$(printf '%-22s %s' "idle key wait" "$idle")")

echo
printf '%-22s %-26s %10s %10s %8s %7s\n' "job" "measured against" "job ms" "limit ms" "ratio" "target"
printf '%s\n' "${rows[@]}"
