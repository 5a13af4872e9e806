#!/usr/bin/env bash
# Fails on any formatting difference from .clang-format and on any finding of
# clang-tidy's bugprone and performance checks and of its bound on a
# function's cognitive complexity (.clang-tidy), in the programs, libraries,
# tools, benchmarks and tests alike.
# Usage: tools/lint.sh BUILD_DIR [JOBS]; BUILD_DIR holds compile_commands.json.
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}

status=0
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || status=1

# Every source file the build compiles, tests/ too. tests/.clang-tidy turns off
# bugprone-unchecked-optional-access there alone: a test checks an optional
# with ASSERT_TRUE(x.has_value()), which leaves the test when x is empty, but
# gtest wraps the value in an AssertionResult before it branches, so the
# analysis loses the tie to x and flags every x-> after the assertion. The Windows-only tests (tests/platform/win32_*_test.cpp)
# are not in this build's compile_commands.json and are not seen here. The
# build runs g++, so clang is told to pass over g++-only warning options and
# over -Wsign-conversion, which g++'s -Wconversion leaves out.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy-16 -p "$build" -j "$jobs" -quiet \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-sign-conversion \
  "^$PWD/(shell|console|bbsdata|maintenance|posting|areaeditor|docviewer|tools|bench|tests)/.*\.cpp$" \
  >"$log" 2>&1 || status=$?
# Only the findings, not the per-file chatter.
grep -v -E '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^clang-tidy-16 ' "$log" || true
[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
