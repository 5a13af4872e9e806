#!/usr/bin/env bash
# The cost curve of the nightly jobs: /D and /P /R on the large bench BBS and
# on 0.1 and 10 times it (make_bench_bbs --scale), each run finding its files
# read once before, as in bench/run_bench.sh; /D on its first night (two
# thirds old, no undo journal yet). Time is the hyperfine median
# of whole-process runs; memory the peak resident size from /usr/bin/time.
# Prints a Markdown table: the time per million headers or per 100,000
# messages stays level when the cost is linear, and the peak memory stays
# flat. Not part of CI (`make bench-scale`).
#
#   bench/run_bench_scale.sh BUILD_DIR [FACTOR...]   (default: 0.1 1 10)
#
# The 10x BBS takes about 8 GB under BUILD_DIR/bench-bbs and is kept, like
# the large one, for later runs; a factor that does not fit on the disk is
# left out with a note.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR [FACTOR...]}" && pwd)
shift
factors=("$@")
[ ${#factors[@]} -gt 0 ] || factors=(0.1 1 10)
tarnbek=$build/tarnbek
gen=$build/bench/make_bench_bbs
drop=$build/bench/drop_cache
runs=${BENCH_RUNS:-3}
for tool in "$tarnbek" "$gen" "$drop"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (make build)" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is missing (make bench-deps)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (make bench-deps)" >&2; exit 2; }

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
median_ms() {  # hyperfine JSON -> median of its one command, in ms
  python3 -c "import json,sys; print('%.0f' % (json.load(open(sys.argv[1]))['results'][0]['median']*1000))" "$1"
}
peak_mb() {  # BBS job... -> peak resident size of one run, in MB
  (cd "$1/RG" && TARNBEK_DRIVE_C="$1" /usr/bin/time -f '%M' "$tarnbek" "${@:2}" </dev/null \
    2>&1 >/dev/null | tail -1) | awk '{ printf "%.1f", $1 / 1024 }'
}
free_gb() { df -Pk "$build" | awk 'NR == 2 { printf "%d", $4 / 1048576 }'; }

rows=()
notes=()
for factor in "${factors[@]}"; do
  if [ "$factor" = 1 ]; then
    bbs=$build/bench-bbs/large
    make_args=("$bbs")
  else
    bbs=$build/bench-bbs/scale-$factor
    make_args=(--scale "$factor" "$bbs")
  fi
  if [ ! -f "$bbs/RG/BENCH.SHAPE" ]; then
    need=$(awk -v f="$factor" 'BEGIN { printf "%d", f * 0.8 + 2 }')
    if [ "$(free_gb)" -lt "$need" ]; then
      notes+=("${factor}x left out: it needs about ${need} GB, $(free_gb) GB are free")
      continue
    fi
    echo "Generating the ${factor}x BBS in $bbs (once) ..."
    rm -rf "$bbs"
    "$gen" "${make_args[@]}"
  fi
  read -r _ areas per_area dirs per_dir < <(sed 's/^large$/large 200 5000 4 25000/' \
    "$bbs/RG/BENCH.SHAPE")
  headers=$((areas * per_area))
  messages=$((dirs * per_dir))
  hdrs="$bbs/RG/MSGS/*.HDR"
  echo_dirs=$(for ((d = 1; d <= dirs; d++)); do printf '%s ' "$bbs/RG/ECHO$d"; done)
  job() { echo "cd '$bbs/RG' && TARNBEK_DRIVE_C='$bbs' '$tarnbek' $* </dev/null >/dev/null"; }

  echo; echo "== ${factor}x: /D on $headers headers in $areas areas, two thirds old enough"
  "$gen" --days 365 "$bbs"
  hyperfine --shell=bash --runs "$runs" --warmup 1 --style basic \
    --prepare "'$gen' --headers '$bbs' && rm -f '$bbs/RG/TARNBEK.UND' && '$drop' '$bbs/RG/MSGS' 2>/dev/null && cat $hdrs >/dev/null" \
    --export-json "$results/d.json" "$(job /D)"
  d_ms=$(median_ms "$results/d.json")
  "$gen" --headers "$bbs"
  rm -f "$bbs/RG/TARNBEK.UND"
  d_mb=$(peak_mb "$bbs" /D)
  "$gen" --headers "$bbs"
  rm -f "$bbs/RG/TARNBEK.UND"

  echo; echo "== ${factor}x: /P /R on $messages *.MSG files in $dirs directories"
  # shellcheck disable=SC2086
  find $echo_dirs -name '*.MSG' -exec cat {} + >/dev/null
  hyperfine --shell=bash --runs "$runs" --warmup 1 --style basic \
    --export-json "$results/p.json" "$(job /P /R)"
  p_ms=$(median_ms "$results/p.json")
  p_mb=$(peak_mb "$bbs" /P /R)

  rows+=("$(awk -v f="$factor" -v h="$headers" -v d="$d_ms" -v dm="$d_mb" -v m="$messages" \
    -v p="$p_ms" -v pm="$p_mb" 'BEGIN {
      printf "| %sx | %d | %d ms | %.0f ms | %s MB | %d | %d ms | %.0f ms | %s MB |",
        f, h, d, d * 1e6 / h, dm, m, p, p * 1e5 / m, pm }')")
done

echo
echo "| BBS | headers | /D | /D per 1M headers | /D peak memory | *.MSG | /P /R | /P /R per 100k messages | /P /R peak memory |"
echo "|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
for note in "${notes[@]+"${notes[@]}"}"; do echo "$note"; done
