#!/usr/bin/env bash
# Two nightly twit-filter runs (/P) at once on one BBS, as two nodes' events
# may start them: each message one run erases between the other's read and
# erase is passed over by the other, as one gone before its open. Both runs
# end with exit level 0, every twit message above 1 is removed exactly once
# (one "Removed" log line each) and the counters end reset.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/twit_tree.bash"
e2e_init "$@"
count=8000
twit_tree "$E2E_DIR/old" "$count"
work=$E2E_DIR/work
expected=0
for ((n = 2; n <= count; n++)); do
  twit_slot "$n"
  [ "$slot" = - ] || expected=$((expected + 1))
done

for trial in 1 2 3 4 5; do
  rm -rf "$work"
  cp -a "$E2E_DIR/old" "$work"
  for run in a b; do
    (cd "$work/RG" && exec env TARNBEK_DRIVE_C="$work" "$TARNBEK" /P </dev/null >/dev/null \
      2>"$E2E_DIR/$run.err") &
    eval "pid_$run=\$!"
  done
  wait "$pid_a"
  rc_a=$?
  wait "$pid_b"
  rc_b=$?
  [ "$rc_a" = 0 ] && [ "$rc_b" = 0 ] ||
    e2e_fail "trial $trial: exit levels $rc_a and $rc_b: $(cat "$E2E_DIR"/a.err "$E2E_DIR"/b.err)"
  removed=$(grep -c "   Removed " "$work/RG/TARNBEK.LOG")
  [ "$removed" = "$expected" ] ||
    e2e_fail "trial $trial: $removed messages logged as removed, not $expected"
  for ((n = 2; n <= count; n++)); do
    twit_slot "$n"
    if [ "$slot" = - ]; then
      [ -e "$work/RG/ECHO/E0/$n.MSG" ] || e2e_fail "trial $trial: message $n is gone"
    else
      [ ! -e "$work/RG/ECHO/E0/$n.MSG" ] || e2e_fail "trial $trial: twit message $n stayed"
    fi
  done
  settings_with 0 0 | cmp -s - "$work/RG/TWITS.DAT" || e2e_fail "trial $trial: counters not reset"
  echo "trial $trial: $removed removals between the two runs"
done
echo "two twit-filter runs at once: ok"
