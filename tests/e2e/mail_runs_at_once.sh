#!/usr/bin/env bash
# Four private mail clean-ups (/E:30) started at once on one board of 1,200
# private messages, half of them old: every old message is marked by exactly
# one of them, so the waiting-mail counts go down by exactly as many as
# there are messages newly marked, and each run ends with exit level 0.
# Then /U:4 takes all four runs back: EMAIL.HDR and USERS.DAT are again
# byte for byte as they were.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$E2E_DIR/bbs
SIM=$BIN_DIR/bbs_node_sim
"$SIM" build "$bbs" 4 10 1200 || e2e_fail "bbs_node_sim build failed"
main=$bbs/RG
cp "$main/MSGS/EMAIL.HDR" "$E2E_DIR/EMAIL.HDR"
cp "$main/DATA/USERS.DAT" "$E2E_DIR/USERS.DAT"

# Bit 0 of byte 257 of each 326-byte header; byte 456 of each 512-byte user.
deleted_bits() { od -An -v -tu1 -w326 "$1" | awk '{ print $258 % 2 }'; }
mail_waiting() { od -An -v -tu1 -w512 "$1" | awk '{ print $457 }'; }

pids=()
for run in 1 2 3 4; do
  (cd "$main" && exec env TARNBEK_DRIVE_C="$bbs" "$TARNBEK" /E:30 </dev/null \
    >"$E2E_DIR/run$run.out" 2>&1) &
  pids+=($!)
done
for run in 1 2 3 4; do
  wait "${pids[$((run - 1))]}" || e2e_fail "run $run ended with $?: $(tail -3 "$E2E_DIR/run$run.out")"
done

marked=$(paste <(deleted_bits "$E2E_DIR/EMAIL.HDR") <(deleted_bits "$main/MSGS/EMAIL.HDR") |
  awk '$1 == 0 && $2 == 1 { n++ } END { print n + 0 }')
lowered=$(paste <(mail_waiting "$E2E_DIR/USERS.DAT") <(mail_waiting "$main/DATA/USERS.DAT") |
  awk '{ n += $1 - $2 } END { print n + 0 }')
[ "$marked" = 600 ] || e2e_fail "$marked messages newly marked, not the 600 old ones"
[ "$lowered" = "$marked" ] || e2e_fail "counts lowered by $lowered for $marked messages marked"
per_run=$(grep -h "Processing Private Mail - 1200 " "$main/TARNBEK.LOG" | wc -l)
[ "$per_run" = 4 ] || e2e_fail "$per_run of the four runs logged their count line"

(cd "$main" && TARNBEK_DRIVE_C="$bbs" "$TARNBEK" /U:4 </dev/null >"$E2E_DIR/undo.out" 2>&1) ||
  e2e_fail "/U:4 ended with $?: $(tail -3 "$E2E_DIR/undo.out")"
cmp -s "$E2E_DIR/EMAIL.HDR" "$main/MSGS/EMAIL.HDR" || e2e_fail "/U:4 left EMAIL.HDR changed"
cmp -s "$E2E_DIR/USERS.DAT" "$main/DATA/USERS.DAT" || e2e_fail "/U:4 left USERS.DAT changed"
echo "four /E:30 at once: ok ($marked marked, counts lowered by $lowered, all taken back by /U:4)"
