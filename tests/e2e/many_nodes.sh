#!/usr/bin/env bash
# Many nodes at once, for a bounded time: one tarnbek running the deletion
# jobs (/D, /E:30) in a loop, another the twit filter with the bulletin
# (/P /N /B=) in a loop, and bbs_node_sim playing the BBS on the same files:
# appending messages to the bases, rewriting MBASES.DAT records, writing
# *.MSG files. Every tarnbek run ends with exit level 0, and afterwards no
# record is torn: each header is the one written (only its Deleted bit may
# have changed) with its text whole inside the .DAT, each MBASES.DAT record
# is one the BBS wrote, each *.MSG file whole, each log line a whole line.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$E2E_DIR/bbs
SIM=$BIN_DIR/bbs_node_sim
"$SIM" build "$bbs" 12 300 || e2e_fail "bbs_node_sim build failed"
SECONDS_FOR_EACH=6

tarnbek_loop() {  # name, then the switches of every run
  local name=$1 runs=0 rc deadline=$((SECONDS + SECONDS_FOR_EACH))
  shift
  while [ "$SECONDS" -lt "$deadline" ] && [ "$runs" -lt 60 ]; do
    (cd "$bbs/RG" && TARNBEK_DRIVE_C="$bbs" "$TARNBEK" "$@" </dev/null >/dev/null 2>"$E2E_DIR/$name.err")
    rc=$?
    runs=$((runs + 1))
    if [ "$rc" != 0 ]; then
      echo "$name run $runs ($*): exit level $rc: $(cat "$E2E_DIR/$name.err")" >>"$E2E_DIR/failures"
      return 1
    fi
  done
  echo "$runs" >"$E2E_DIR/$name.runs"
}
"$SIM" run "$bbs" 8000 "$SECONDS_FOR_EACH" "$RANDOM" 2>"$E2E_DIR/sim.err" &
sim=$!
tarnbek_loop deleting /D /E:30 &
first=$!
tarnbek_loop filtering /P /N /B=BULL.TXT &
second=$!
wait "$first"
wait "$second"
wait "$sim" || e2e_fail "bbs_node_sim run failed: $(cat "$E2E_DIR/sim.err")"
[ -s "$E2E_DIR/failures" ] && e2e_fail "$(cat "$E2E_DIR/failures")"

"$SIM" check "$bbs" || e2e_fail "a record is torn or unknown"
log=$bbs/RG/TARNBEK.LOG
bad=$(sed 's/\r$//' "$log" | grep -cvE '^(---------- Tarnbek .*|[-~@!#%] [0-9]{2}:[0-9]{2}:[0-9]{2} .*| )$')
[ "$bad" = 0 ] || e2e_fail "$bad log lines are not whole lines: $(sed 's/\r$//' "$log" | grep -vE '^(---------- Tarnbek .*|[-~@!#%] [0-9]{2}:[0-9]{2}:[0-9]{2} .*| )$' | head -3)"
[ "$(grep -c $'\r$' "$log")" = "$(wc -l <"$log")" ] || e2e_fail "a log line lacks its CR"
[ "$(wc -l <"$bbs/RG/BULL.TXT")" = 5 ] || e2e_fail "the bulletin is not five lines"
echo "many nodes: ok ($(cat "$E2E_DIR/deleting.runs") deletion runs," \
  "$(cat "$E2E_DIR/filtering.runs") filter runs beside the BBS)"
