#!/usr/bin/env bash
# Runs each fuzz target of a TARN_FUZZ build for a fixed time against a copy
# of its regression corpus, then prints the executions per target. A finding
# leaves its input in <build>/fuzz-work/<name>/ and fails the run; add it to
# tests/fuzz/corpus/<name>/ under a name that says what it caught.
#   run_fuzz.sh <build dir> <seconds> <target name>...
set -uo pipefail
build=$1 seconds=$2
shift 2
source_dir="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$build/fuzz-work"
work="$(cd "$build/fuzz-work" && pwd)"  # absolute: the targets change directory
failed=()
summary=()
for name in "$@"; do
  target="$(cd "$build" && pwd)/tests/fuzz/fuzz_$name"
  dir="$work/$name"
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  cp -r "$source_dir/corpus/$name/." "$dir/corpus/" 2>/dev/null || true
  echo "== fuzz_$name: $seconds s"
  "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$dir/corpus" >"$dir/log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  summary+=("$(printf '%-18s %12s executions' "$name" "${runs:-?}")")
  if [ $status -ne 0 ]; then
    failed+=("$name")
    tail -40 "$dir/log"
    ls "$dir"/crash-* "$dir"/timeout-* "$dir"/leak-* "$dir"/oom-* 2>/dev/null
  fi
done
echo "== fuzz executions"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (inputs under $work/<name>/)" >&2
  exit 1
fi
