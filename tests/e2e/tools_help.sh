#!/usr/bin/env bash
# Every tool a sysop or developer may start answers --help with what it does
# and exit level 0, and a mistyped option is never taken for a directory to
# fill: make_demo_bbs --hepl writes nothing and ends with 2.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
src=${TARN_SOURCE_DIR:?}

for tool in "$src"/tools/*.sh; do
  out=$(bash "$tool" --help) || e2e_fail "$(basename "$tool") --help: exit level $?"
  [ -n "$out" ] || e2e_fail "$(basename "$tool") --help printed nothing"
done
python3 "$src/tools/make_manual.py" --help | grep -q "^usage: make_manual.py" ||
  e2e_fail "make_manual.py --help: no usage line"
for tool in make_demo_bbs bbs_node_sim; do
  out=$("$BIN_DIR/$tool" --help) || e2e_fail "$tool --help: exit level $?"
  grep -q "^usage: $tool" <<<"$out" || e2e_fail "$tool --help: no usage line"
done

cd "$E2E_DIR" || e2e_fail "no scratch directory"
"$BIN_DIR/make_demo_bbs" --hepl 2>/dev/null
rc=$?
[ "$rc" = 2 ] || e2e_fail "make_demo_bbs --hepl: exit level $rc"
[ ! -e "$E2E_DIR/--hepl" ] || e2e_fail "make_demo_bbs --hepl made a directory"
echo "tools --help: ok"
