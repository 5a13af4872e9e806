#!/usr/bin/env bash
# The nightly jobs against their physical limits, on a large BBS that is
# generated once and kept under BUILD_DIR/bench-bbs.
#
#   bench/run_bench.sh BUILD_DIR
#
# Each figure is a set of paired runs (bench/paired.py: whole processes, the
# same preparation before each of the two, the order swapped every other
# pair), and its ratio the median of the pairs' ratios:
#
#   /D on a board cleaned the night before   at most 1.0x  cat of every .HDR
#   /D on the first night (two thirds old)   at most 1.15x the C loop that
#                                            reads every header and writes
#                                            the marked ones back, one write
#                                            per run of adjacent headers
#                                            and at most 1.15x the same loop
#                                            that also writes the undo
#                                            journal's bytes first (the
#                                            floor of a deletion that can be
#                                            undone)
#   /P /R                                    at most 1.10x the C loop that
#                                            opens, reads 190 bytes of and
#                                            closes each *.MSG and rewrites
#                                            the scan mark after each one;
#                                            and as a figure against the same
#                                            loop opening each message as the
#                                            program must (never through a
#                                            link, no wait on a FIFO, the
#                                            descriptor checked)
#   /B=                                      at most 10x   opening and sizing
#                                            each .HDR
#
# with the files read once before, as a nightly run finds them; then the
# same jobs with the page cache dropped before every run (figures only: the
# disk decides those), and the peak resident memory of /D and /P /R against
# a tiny BBS (at most 4 MiB more). Prints a table with ok or OVER for each
# target. BENCH_RUNS (5) and BENCH_COLD_RUNS (3) set the pairs per figure.
#
# The echomail directories hold no TARNBEK.SCN (the twit filter's rows end
# with /R), so every run's check of its log against the BBS's files at
# start-up searches each directory's 25,000 names for one in any case. The
# rows marked "(.SCN)" measure /D again with a scan mark in each directory,
# as a night's /P leaves it: the difference is that search.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tarnbek=$build/tarnbek
gen=$build/bench/make_bench_bbs
drop=$build/bench/drop_cache
loop=$build/bench/msg_loop
runs=${BENCH_RUNS:-5}
cold_runs=${BENCH_COLD_RUNS:-3}
for tool in "$tarnbek" "$gen" "$drop" "$loop"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (make build)" >&2; exit 2; }
done
command -v python3 >/dev/null || { echo "python3 is missing" >&2; exit 2; }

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
journal="$large/RG/TARNBEK.UND"
# The first night: every header as generated, no journal yet, the bases
# read once since they were written.
first_night="'$gen' --headers '$large' && rm -f '$journal' && '$drop' '$large/RG/MSGS' 2>/dev/null && cat $hdrs >/dev/null"

# A nightly run finds its files read from disk earlier, not freshly written:
# drop everything from the page cache and read it back once.
"$gen" --days 365 "$large"
"$drop" "$large" "$tiny"
cat $hdrs >/dev/null
find "$large/RG" -name '*.MSG' -exec cat {} + >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
field() {  # JSON file, field: one figure, to a tenth
  python3 -c "import json,sys; print('%.1f' % json.load(open(sys.argv[1]))[sys.argv[2]])" "$1" "$2"
}
ratio() {
  python3 -c "import json,sys; print('%.2f' % json.load(open(sys.argv[1]))['ratio'])" "$1"
}
measure() {  # name prepare limit-command job-command [pairs]
  echo "  limit: $3"
  python3 "$here/paired.py" "${5:-$runs}" "$2" "$3" "$4" "$results/$1.json"
}
rows=()
add_row() {  # job limit-name json target-ratio
  local limit job r verdict target
  limit=$(field "$3" limit)
  job=$(field "$3" job)
  r=$(ratio "$3")
  verdict=$(awk -v r="$r" -v t="$4" 'BEGIN { print (t == "-" ? "(figure)" : r <= t ? "ok" : "OVER") }')
  target=$([ "$4" = - ] && echo - || echo "<=${4}x")
  rows+=("$(printf '%-24s %-30s %9s %9s %7sx %7s  %s' "$1" "$2" "$job" "$limit" "$r" "$target" "$verdict")")
}

cold_headers="'$gen' --headers '$large' && rm -f '$journal' && '$drop' '$large/RG/MSGS' 2>/dev/null"
mark_loop="'$loop' mark '$large/RG/MSGS' 365 >/dev/null"

echo; echo "== /D, first night: two thirds of the headers old enough"
measure d23 "$first_night" "$mark_loop" "$(run_in "$large" /D)"
add_row "/D first night" "C loop marking them" "$results/d23.json" 1.15
journal_loop="'$loop' markj '$large/RG/MSGS' 365 '$results/journal' >/dev/null"
echo; echo "== /D, first night, against the C loop that also names the marks in a journal"
measure d23journal "$first_night && rm -f '$results/journal'" "$journal_loop" \
  "$(run_in "$large" /D)"
add_row "/D first night" "C loop marking + journal" "$results/d23journal.json" 1.15
echo; echo "== /D, first night, against cat of every .HDR"
measure d23cat "$first_night" "cat $hdrs >/dev/null" "$(run_in "$large" /D)"
add_row "/D first night" "cat *.HDR" "$results/d23cat.json" -

echo; echo "== /D on the board cleaned the night before"
"$gen" --headers "$large"
rm -f "$journal"
(eval "$(run_in "$large" /D)")
cleaned="'$drop' '$large/RG/MSGS' 2>/dev/null && cat $hdrs >/dev/null"
measure dclean "$cleaned" "cat $hdrs >/dev/null" "$(run_in "$large" /D)"
add_row "/D cleaned board" "cat *.HDR" "$results/dclean.json" 1.0

# The same two /D rows with a scan mark in each echomail directory.
for dir in $echo_dirs; do printf 25000 >"$dir/TARNBEK.SCN"; done
echo; echo "== /D on the cleaned board, a TARNBEK.SCN in each echomail directory"
measure dcleanscn "$cleaned" "cat $hdrs >/dev/null" "$(run_in "$large" /D)"
add_row "/D cleaned board (.SCN)" "cat *.HDR" "$results/dcleanscn.json" -
echo; echo "== /D, first night, a TARNBEK.SCN in each echomail directory"
measure d23scn "$first_night && rm -f '$results/journal'" "$journal_loop" \
  "$(run_in "$large" /D)"
add_row "/D first night (.SCN)" "C loop marking + journal" "$results/d23scn.json" -
for dir in $echo_dirs; do rm -f "$dir/TARNBEK.SCN"; done
"$gen" --headers "$large"
rm -f "$journal"
(eval "$(run_in "$large" /D)")
echo; echo "== /D on the cleaned board, page cache dropped before each run"
measure dcleancold "'$drop' '$large/RG/MSGS' 2>/dev/null" "cat $hdrs >/dev/null" \
  "$(run_in "$large" /D)" "$cold_runs"
add_row "/D cleaned board, cold" "cat *.HDR" "$results/dcleancold.json" -

echo; echo "== /D, first night, page cache dropped before each run"
measure d23cold "$cold_headers" "$mark_loop" "$(run_in "$large" /D)" "$cold_runs"
add_row "/D first night, cold" "C loop marking them" "$results/d23cold.json" -

echo; echo "== /D, one tenth of the headers old enough"
"$gen" --days 985 "$large"
measure d10 "$first_night" "'$loop' mark '$large/RG/MSGS' 985 >/dev/null" \
  "$(run_in "$large" /D)"
add_row "/D (1/10 old)" "C loop marking them" "$results/d10.json" -
"$gen" --days 365 "$large"
"$gen" --headers "$large"
rm -f "$journal"

scan_loop="'$loop' scan 'JOE TWIT' 'ANNOYING PERSON' $echo_dirs >/dev/null"
msg_loop="'$loop' msg 'JOE TWIT' 'ANNOYING PERSON' $echo_dirs >/dev/null"
checked_loop="'$loop' checked 'JOE TWIT' 'ANNOYING PERSON' $echo_dirs >/dev/null"
echo; echo "== /P /R against the C loop over the *.MSG files with the scan mark"
measure pr ":" "$scan_loop" "$(run_in "$large" /P /R)"
add_row "/P /R" "C loop *.MSG + scan mark" "$results/pr.json" 1.10
echo; echo "== /P /R against the same loop that checks each descriptor it opened"
measure prchecked ":" "$checked_loop" "$(run_in "$large" /P /R)"
add_row "/P /R" "the same, descriptor checked" "$results/prchecked.json" -
echo; echo "== /P /R against the bare C loop over the *.MSG files"
measure prbare ":" "$msg_loop" "$(run_in "$large" /P /R)"
add_row "/P /R" "C loop *.MSG alone" "$results/prbare.json" -
echo; echo "== /P /R, page cache dropped before each run"
measure prcold "'$drop' $echo_dirs 2>/dev/null" "$scan_loop" "$(run_in "$large" /P /R)" \
  "$cold_runs"
add_row "/P /R, cold" "C loop *.MSG + scan mark" "$results/prcold.json" -
find "$large/RG" -name '*.MSG' -exec cat {} + >/dev/null

echo; echo "== /B= against opening and sizing each .HDR"
measure b ":" "'$loop' size '$large/RG/MSGS' >/dev/null" "$(run_in "$large" /B=BENCH.BUL)"
add_row "/B=" "open and size each .HDR" "$results/b.json" 10

echo; echo "== peak resident memory"
peak_kb() {  # BBS job...
  (cd "$1/RG" && TARNBEK_DRIVE_C="$1" /usr/bin/time -f '%M' "$tarnbek" "${@:2}" </dev/null \
    2>&1 >/dev/null | tail -1)
}
for job in "/D" "/P /R"; do
  "$gen" --headers "$large"
  rm -f "$journal"
  # shellcheck disable=SC2086
  big=$(peak_kb "$large" $job)
  # shellcheck disable=SC2086
  small=$(peak_kb "$tiny" $job)
  over=$((big - small))
  verdict=$([ "$over" -le 4096 ] && echo ok || echo OVER)
  rows+=("$(printf '%-24s %-30s %6s KB %6s KB  +%s KB  <=+4096 KB  %s' "memory $job" "tiny BBS" "$big" "$small" "$over" "$verdict")")
done
"$gen" --headers "$large"

echo; echo "== processor time while waiting for a key (the help screen in tmux)"
idle=$("$(dirname "$0")/idle_cpu.sh" "$tiny/RG" "$tarnbek" 2>&1 | tail -1) || true
rows+=("$(printf '%-24s %s' "idle key wait" "$idle")")

echo
printf '%-24s %-30s %9s %9s %8s %7s\n' "job" "measured against" "job ms" "limit ms" "ratio" "target"
printf '%s\n' "${rows[@]}"
echo "(.SCN): a TARNBEK.SCN in each echomail directory, as a night's /P leaves it"
