#!/usr/bin/env bash
# Deleting tagged areas in the area editor, killed with SIGKILL at random
# moments: keys piped in headless mode tag every area but the first of 200
# and delete them, with their files ("Y") or without ("n"). Afterwards
# MBASES.DA1 is absent or the complete old file, never part of it, and no
# area is lost: MBASES.DAT is the complete old file or the complete new one
# (the first area alone), or else MBASES.DA1 is there. TARNBEK.DAT is one
# whole rebuild or the other. A run left alone ends with exit level 0, the
# new MBASES.DAT and no MBASES.DA1.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
"$BIN_DIR/bbs_node_sim" build "$E2E_DIR/old" 200 2 || e2e_fail "bbs_node_sim build failed"
work=$E2E_DIR/work
old=$E2E_DIR/old/RG/DATA/MBASES.DAT
head -c 272 "$old" >"$E2E_DIR/new.dat"

delete_tagged() {  # answer: y or n; the pid in $pid
  printf '2+ D%s\033Q' "$1" >"$E2E_DIR/keys"
  (cd "$work/RG" && exec env TARNBEK_DRIVE_C="$work" "$TARNBEK" <"$E2E_DIR/keys" >/dev/null 2>&1) &
  pid=$!
}
area_file_whole() {
  local data=$work/RG/DATA companions
  if [ -f "$data/MBASES.DA1" ] && ! cmp -s "$old" "$data/MBASES.DA1"; then
    echo "MBASES.DA1 has $(stat -c %s "$data/MBASES.DA1") bytes and is not the old MBASES.DAT" >&2
    return 1
  fi
  companions=$(stat -c %s "$work/RG/TARNBEK.DAT" 2>/dev/null || echo 0)
  if [ "$companions" != $((200 * 261)) ] && [ "$companions" != 261 ]; then
    echo "TARNBEK.DAT has $companions bytes: neither rebuild whole" >&2
    return 1
  fi
  cmp -s "$old" "$data/MBASES.DAT" && return 0
  cmp -s "$E2E_DIR/new.dat" "$data/MBASES.DAT" && return 0
  [ -f "$data/MBASES.DA1" ] && cmp -s "$old" "$data/MBASES.DA1" && return 0
  echo "MBASES.DAT has $(stat -c %s "$data/MBASES.DAT") bytes, neither old nor new, and no whole copy" >&2
  return 1
}

declare -A took
for answer in y n; do
  fresh_tree "$E2E_DIR/old" "$work"
  timed_run delete_tagged "$answer" || e2e_fail "an uninterrupted deletion ($answer) ended with $?"
  took[$answer]=$RUN_MS
  cmp -s "$E2E_DIR/new.dat" "$work/RG/DATA/MBASES.DAT" || e2e_fail "not the new MBASES.DAT ($answer)"
  [ -e "$work/RG/DATA/MBASES.DA1" ] && e2e_fail "MBASES.DA1 left behind ($answer)"
  grep -qF "Re-Built TARNBEK.DAT" "$work/RG/TARNBEK.LOG" || e2e_fail "no rebuild logged ($answer)"
done

outcomes=""
for trial in 1 2 3 4 5 6 7 8; do
  answer=$([ $((trial % 2)) = 1 ] && echo y || echo n)
  fresh_tree "$E2E_DIR/old" "$work"
  killed_at_random "${took[$answer]}" delete_tagged "$answer"
  delay=$KILL_DELAY
  area_file_whole || e2e_fail "trial $trial ($answer, killed after ${delay} ms): MBASES.DAT torn"
  size=$(stat -c %s "$work/RG/DATA/MBASES.DAT")
  copy=$([ -f "$work/RG/DATA/MBASES.DA1" ] && echo +DA1 || echo)
  outcomes="$outcomes $answer:${delay}ms:$((size / 272))$copy"
done
echo "delete tagged areas killed at random moments: ok (answer:delay:areas left)$outcomes"
