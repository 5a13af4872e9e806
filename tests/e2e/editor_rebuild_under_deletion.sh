#!/usr/bin/env bash
# The area editor entered again and again on one node (each entry rebuilds
# TARNBEK.DAT from MBASES.DAT) while another node runs /D in a loop: every
# /D finds a whole TARNBEK.DAT, the old one or the new one, and ends with
# exit level 0; none dies of a short read. Also, a delete of tagged areas
# started while bbs_node_sim appends areas and rewrites records: whatever
# moment the BBS acts, no area it wrote is lost.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$E2E_DIR/bbs
SIM=$BIN_DIR/bbs_node_sim
"$SIM" build "$bbs" 400 20 || e2e_fail "bbs_node_sim build failed"
SECONDS_FOR_EACH=5

editor_loop() {
  local runs=0 deadline=$((SECONDS + SECONDS_FOR_EACH))
  while [ "$SECONDS" -lt "$deadline" ]; do
    printf '2\033Q' | (cd "$bbs/RG" && TARNBEK_DRIVE_C="$bbs" "$TARNBEK" >/dev/null 2>&1) ||
      echo "editor run $runs failed" >>"$E2E_DIR/failures"
    runs=$((runs + 1))
  done
  echo "$runs" >"$E2E_DIR/editor.runs"
}
deletion_loop() {
  local runs=0 rc deadline=$((SECONDS + SECONDS_FOR_EACH))
  while [ "$SECONDS" -lt "$deadline" ]; do
    (cd "$bbs/RG" && TARNBEK_DRIVE_C="$bbs" "$TARNBEK" /D </dev/null >/dev/null 2>"$E2E_DIR/d.err")
    rc=$?
    runs=$((runs + 1))
    [ "$rc" = 0 ] || echo "/D run $runs: exit level $rc: $(cat "$E2E_DIR/d.err")" >>"$E2E_DIR/failures"
  done
  echo "$runs" >"$E2E_DIR/deletion.runs"
}
(cd "$bbs/RG" && TARNBEK_DRIVE_C="$bbs" "$TARNBEK" /D </dev/null >/dev/null 2>&1)  # TARNBEK.DAT there
editor_loop &
editor=$!
deletion_loop &
deletion=$!
wait "$editor"
wait "$deletion"
[ -s "$E2E_DIR/failures" ] && e2e_fail "$(head -5 "$E2E_DIR/failures")"
ls -a "$bbs/RG" | grep -q '^\.TARNBEK\.DAT\.' && e2e_fail "a temporary TARNBEK.DAT was left"
echo "editor rebuilds under /D: ok ($(cat "$E2E_DIR/editor.runs") editor entries," \
  "$(cat "$E2E_DIR/deletion.runs") /D runs, none failed)"

# The BBS's own editor appends areas while a delete of area 1 runs, with
# its files. Whatever the moment, every area the BBS appended is still in
# MBASES.DAT afterwards and no MBASES.DA1 is left: the delete finished before
# the first append, or it stopped and left MBASES.DAT as the BBS left it.
describe() {  # the description of every record of MBASES.DAT, one a line
  local file=$bbs/RG/DATA/MBASES.DAT k len
  for ((k = 0; k < $(stat -c %s "$file") / 272; k++)); do
    len=$(od -An -tu1 -j $((k * 272)) -N1 "$file" | tr -d ' ')
    dd if="$file" bs=1 skip=$((k * 272 + 1)) count="$len" status=none
    echo
  done
}
rm -f "$E2E_DIR/failures"
outcomes=""
for trial in 1 2 3 4 5 6 7 8; do
  before=$(($(stat -c %s "$bbs/RG/DATA/MBASES.DAT") / 272))
  # The appends begin at a random moment: before the editor is entered,
  # while it deletes, or after it is done.
  delay=$(awk -v ms=$((RANDOM % 200)) 'BEGIN { printf "%.3f", ms / 1000 }')
  (sleep "$delay" && exec "$SIM" append "$bbs" 5 0.2) 2>"$E2E_DIR/sim.err" &
  sim=$!
  printf '2 DY\033Q' | (cd "$bbs/RG" && TARNBEK_DRIVE_C="$bbs" "$TARNBEK" >/dev/null 2>&1) ||
    e2e_fail "trial $trial: the delete ended with $?"
  wait "$sim" || e2e_fail "bbs_node_sim append failed: $(cat "$E2E_DIR/sim.err")"
  [ -e "$bbs/RG/DATA/MBASES.DA1" ] && e2e_fail "trial $trial: MBASES.DA1 left behind"
  # The simulator names each new area by its record number, so counting
  # is the check: the old areas, less the one deleted, and the five new.
  if tail -n 12 "$bbs/RG/TARNBEK.LOG" | grep -q "MBASES.DAT Changed"; then
    outcome=stopped
    want=$((before + 5))
  else
    grep -q "Re-Built MBASES.DAT" <(tail -n 12 "$bbs/RG/TARNBEK.LOG") ||
      e2e_fail "trial $trial: neither rebuilt nor stopped"
    outcome=deleted
    want=$((before + 4))
  fi
  names=$(describe)
  [ "$(grep -c "^Area [0-9]* rev [0-9]*$" <<<"$names")" = "$want" ] ||
    e2e_fail "trial $trial ($outcome, appends after ${delay}s): $(wc -l <<<"$names") areas," \
      "not $want; MBASES.DAT ends with: $(tail -n 6 <<<"$names" | tr '\n' '|')"
  outcomes="$outcomes ${delay}s:$outcome"
done
echo "delete of tagged areas beside the BBS's editor: ok (no area lost:$outcomes)"
