#!/usr/bin/env bash
# The nightly deletion (/D) killed with SIGKILL at random moments on a BBS
# of 60,000 headers: every 326-byte header is afterwards either its old
# image or its old image with only the Deleted bit (bit 0 of byte 257) set,
# and every .HDR keeps its length. A run left alone marks exactly the old
# half of the messages and ends with exit level 0.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
SIM=$BIN_DIR/bbs_node_sim
"$SIM" build "$E2E_DIR/old" 20 3000 || e2e_fail "bbs_node_sim build failed"
work=$E2E_DIR/work

deletion() {  # runs /D in the background; its pid in $pid
  (cd "$work/RG" && exec env TARNBEK_DRIVE_C="$work" "$TARNBEK" /D </dev/null >/dev/null 2>&1) &
  pid=$!
}

# Each differing byte must be byte 257 of its header going from even to odd
# by one: cmp -l lists 1-based offsets and octal values.
headers_whole() {
  local old new
  for old in "$E2E_DIR"/old/RG/MSGS/*.HDR; do
    new=$work/RG/MSGS/$(basename "$old")
    [ "$(stat -c %s "$old")" = "$(stat -c %s "$new")" ] || {
      echo "$new changed its length"
      return 1
    }
    cmp -l "$old" "$new" | awk -v file="$new" '
      function oct(s,  n, i) { n = 0; for (i = 1; i <= length(s); i++) n = n * 8 + substr(s, i, 1); return n }
      { o = oct($2); n = oct($3)
        if (($1 - 1) % 326 != 257 || o % 2 != 0 || n != o + 1) {
          printf "%s: byte %d of header %d torn\n", file, ($1 - 1) % 326, int(($1 - 1) / 326); exit 1 } }
    ' || return 1
  done
}
log_whole() {  # every line of the log ends with CR LF
  [ ! -s "$work/RG/TARNBEK.LOG" ] || [ "$(tail -c 2 "$work/RG/TARNBEK.LOG" | od -An -tx1 | tr -d ' ')" = 0d0a ]
}

# A run left alone: the measure of the time the kills fall in.
fresh_tree "$E2E_DIR/old" "$work"
timed_run deletion || e2e_fail "an uninterrupted /D ended with $?"
took=$RUN_MS
headers_whole || e2e_fail "an uninterrupted run tore a header"
changed=$(for f in "$E2E_DIR"/old/RG/MSGS/AREA*.HDR; do cmp -l "$f" "$work/RG/MSGS/${f##*/}"; done | wc -l)
[ "$changed" = 30000 ] || e2e_fail "an uninterrupted run marked $changed headers, not 30000"
grep -qF "Exiting With Errorlevel 0" "$work/RG/TARNBEK.LOG" || e2e_fail "no exit line"

for trial in 1 2 3 4 5 6; do
  fresh_tree "$E2E_DIR/old" "$work"
  killed_at_random "$took" deletion
  delay=$KILL_DELAY
  headers_whole || e2e_fail "trial $trial (killed after ${delay} ms): a header is torn"
  log_whole || e2e_fail "trial $trial: the log ends in the middle of a line"
  marked=$(for f in "$E2E_DIR"/old/RG/MSGS/AREA*.HDR; do cmp -l "$f" "$work/RG/MSGS/${f##*/}"; done | wc -l)
  echo "trial $trial: killed after ${delay} ms, $marked of 30000 headers marked"
done
echo "deletion killed at random moments: ok (a whole run takes ${took} ms)"
