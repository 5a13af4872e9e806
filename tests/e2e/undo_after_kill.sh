#!/usr/bin/env bash
# The nightly deletion (/D) killed with SIGKILL at random moments on a BBS of
# 60,000 headers, then /U: every .HDR is afterwards byte for byte what it was
# before the /D, as the journal names each block before it is written. A
# second /U changes nothing; /W /U before the real one changes no file.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
SIM=$BIN_DIR/bbs_node_sim
"$SIM" build "$E2E_DIR/old" 20 3000 || e2e_fail "bbs_node_sim build failed"
work=$E2E_DIR/work

fresh_copy() {
  rm -rf "$work"
  cp -a "$E2E_DIR/old" "$work"
}
tarnbek() {  # a headless run in the work BBS; its exit level
  (cd "$work/RG" && exec env TARNBEK_DRIVE_C="$work" "$TARNBEK" "$@" </dev/null \
    >"$E2E_DIR/out" 2>&1)
}
now_ms() { date +%s%3N; }
bases_as_before() {
  local old
  for old in "$E2E_DIR"/old/RG/MSGS/*.HDR "$E2E_DIR"/old/RG/DATA/USERS.DAT; do
    cmp -s "$old" "$work/${old#"$E2E_DIR"/old/}" || {
      echo "${old##*/} differs"
      return 1
    }
  done
}
every_file() { (cd "$work/RG" && find . -type f -exec md5sum {} + | sort); }

fresh_copy
start=$(now_ms)
tarnbek /D || e2e_fail "an uninterrupted /D ended with $?"
took=$(($(now_ms) - start))
before_what_if=$(every_file)
tarnbek /W /U || e2e_fail "/W /U ended with $?"
[ "$(every_file)" = "$before_what_if" ] || e2e_fail "/W /U changed a file"
grep -q "Messages Back: 30000," "$E2E_DIR/out" || e2e_fail "/W /U did not report 30000 back"
tarnbek /U || e2e_fail "/U ended with $?"
bases_as_before || e2e_fail "/U after a whole /D left a base changed"
after_undo=$(every_file)
tarnbek /U || e2e_fail "a second /U ended with $?"
grep -q "Nothing To Undo" "$E2E_DIR/out" || e2e_fail "the second /U found something to undo"
[ "$(every_file | grep -v TARNBEK.LOG)" = "$(grep -v TARNBEK.LOG <<<"$after_undo")" ] ||
  e2e_fail "the second /U changed a file"

for trial in 1 2 3 4 5 6; do
  fresh_copy
  delay=$((RANDOM % (took + 1)))
  (cd "$work/RG" && exec env TARNBEK_DRIVE_C="$work" "$TARNBEK" /D </dev/null >/dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  marked=$(for f in "$E2E_DIR"/old/RG/MSGS/AREA*.HDR; do cmp -l "$f" "$work/RG/MSGS/${f##*/}"; done | wc -l)
  tarnbek /U || e2e_fail "trial $trial: /U ended with $?: $(tail -3 "$E2E_DIR/out")"
  bases_as_before || e2e_fail "trial $trial (killed after ${delay} ms, $marked marked): not all back"
  echo "trial $trial: killed after ${delay} ms with $marked headers marked; all back after /U"
done
echo "deletion killed, then undone: ok (a whole /D takes ${took} ms)"
