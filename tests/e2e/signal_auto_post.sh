#!/usr/bin/env bash
# SIGTERM (a cron or systemd timeout) at random moments of an auto-post of a
# 60 KB text: the post is one unit. Afterwards the area's .DAT holds either
# nothing new (the stop came before the post) or exactly the new text with
# a new header pointing at it; never text without its header.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
bbs=$E2E_DIR/bbs
"$BIN_DIR/bbs_node_sim" build "$bbs" 4 5 || e2e_fail "bbs_node_sim build failed"
main=$bbs/RG
for ((i = 0; i < 600; i++)); do printf '%099d\r\n' "$i"; done >"$main/NEWS.TXT"
dat=$main/MSGS/AREA1.DAT
hdr=$main/MSGS/AREA1.HDR
uint() {  # file offset bytes: the unsigned little-endian number there
  dd if="$1" bs=1 skip="$2" count="$3" status=none | od -An -tu"$3" | tr -d ' '
}
post() {
  (cd "$main" && exec env TARNBEK_DRIVE_C="$bbs" "$TARNBEK" /A=NEWS.TXT /TP=AREA1 -T=All \
    -F=User_1 -S=News </dev/null >/dev/null 2>&1) &
  pid=$!
}
now_ms() { date +%s%3N; }

start=$(now_ms)
post
wait "$pid" || e2e_fail "an uninterrupted post failed"
took=$(($(now_ms) - start))

outcomes=""
for trial in $(seq 1 12); do
  size=$(stat -c %s "$dat")
  headers=$(($(stat -c %s "$hdr") / 326))
  delay=$((RANDOM % (took + 1)))
  post
  sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  rc=$?
  newSize=$(stat -c %s "$dat")
  newHeaders=$(($(stat -c %s "$hdr") / 326))
  [ $(($(stat -c %s "$hdr") % 326)) = 0 ] || e2e_fail "trial $trial: a partial header"
  if [ "$newSize" = "$size" ] && [ "$newHeaders" = "$headers" ]; then
    outcomes="$outcomes ${delay}ms:none"
    continue
  fi
  [ "$newHeaders" = $((headers + 1)) ] ||
    e2e_fail "trial $trial (SIGTERM after ${delay} ms, exit $rc): $((newSize - size)) bytes of text, $((newHeaders - headers)) headers"
  last=$(((newHeaders - 1) * 326))
  textStart=$(uint "$hdr" $((last + 244)) 4)
  textLength=$(uint "$hdr" $((last + 248)) 2)
  [ "$textStart" = $((size + 1)) ] && [ $((size + textLength)) = "$newSize" ] ||
    e2e_fail "trial $trial: the new header points at $textStart+$textLength, the text is $size..$newSize"
  outcomes="$outcomes ${delay}ms:posted"
done
echo "SIGTERM during an auto-post: ok, no text without its header (delay:outcome)$outcomes"
