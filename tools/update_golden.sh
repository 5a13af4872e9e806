#!/usr/bin/env bash
# Writes the golden night reports in tests/e2e/golden/ afresh: every batch
# job's report and its what-if report on the demo BBS, dates, times and the
# scratch directory masked, as tests/e2e/night_reports.sh compares them.
# Run it after a change to what a job reports (and after merging such
# changes), then read `git diff tests/e2e/golden/` before committing: the
# diff is the change a sysop will see in the cron mail. It builds tarnbek
# and make_demo_bbs first; the test's other checks run as usual, so a
# what-if that changed a file or named other actions than the log got still
# fails here.
# Usage: tools/update_golden.sh [BUILD_DIR]   (default build)
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "${JOBS:-2}" --target tarnbek tarndoc make_demo_bbs
build=$(cd "$build" && pwd)
TARN_UPDATE_GOLDEN=1 TARN_SOURCE_DIR=$PWD \
  bash tests/e2e/night_reports.sh "$build/tarnbek" "$build/tarndoc" "$build"
git status --short tests/e2e/golden/
