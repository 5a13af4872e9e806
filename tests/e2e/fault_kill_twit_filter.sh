#!/usr/bin/env bash
# The twit filter (/P) killed with SIGKILL at random moments in a directory
# of 20,000 messages: TWITS.DAT afterwards holds exactly what saving the whole
# record after every examined message would have left for the messages
# examined (the twits' counters raised by the messages removed up to the
# scan mark, or up to the message after it when the kill fell between its
# check and the mark's rewrite; after the last message, also the counters
# reset), and the messages gone are exactly twit messages up to there.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/twit_tree.bash"
e2e_init "$@"
count=20000
twit_tree "$E2E_DIR/old" "$count"
work=$E2E_DIR/work
echo_dir=$work/RG/ECHO/E0

filter() {  # runs /P in the background; its pid in $pid
  (cd "$work/RG" && exec env TARNBEK_DRIVE_C="$work" "$TARNBEK" /P </dev/null >/dev/null 2>&1) &
  pid=$!
}

# The counters the whole-record saves leave after examining messages 2..$1.
whole_record_counts() {
  local n
  c0=0
  c3=5
  for ((n = 2; n <= $1; n++)); do
    twit_slot "$n"
    case $slot in
      0) c0=$((c0 + 1)) ;;
      3) c3=$((c3 + 1)) ;;
    esac
  done
}
# Message files gone, and whether only twit messages up to $1 went.
gone_up_to() {
  local n present
  for ((n = 1; n <= count; n++)); do
    twit_slot "$n"
    [ -e "$echo_dir/$n.MSG" ] && present=1 || present=0
    if [ "$slot" = - ] || [ "$n" -le 1 ]; then
      [ "$present" = 1 ] || { echo "message $n (no twit's) is gone"; return 1; }
    elif [ "$n" -le "$1" ]; then
      [ "$present" = 0 ] || { echo "twit message $n, examined, is still there"; return 1; }
    elif [ "$n" -gt $(($1 + 1)) ]; then
      [ "$present" = 1 ] || { echo "message $n, beyond the mark, is gone"; return 1; }
    fi
  done
}

# A run left alone: every twit message above 1 removed, the counters reset.
fresh_tree "$E2E_DIR/old" "$work"
timed_run filter || e2e_fail "an uninterrupted /P ended with $?"
took=$RUN_MS
[ "$(cat "$echo_dir/TARNBEK.SCN")" = "$count" ] || e2e_fail "the mark is not $count"
gone_up_to "$count" || e2e_fail "an uninterrupted run removed the wrong messages"
settings_with 0 0 | cmp -s - "$work/RG/TWITS.DAT" || e2e_fail "the counters were not reset"

interrupted=0
for trial in 1 2 3 4 5 6 7 8; do
  fresh_tree "$E2E_DIR/old" "$work"
  killed_at_random "$took" filter
  rc=$?
  delay=$KILL_DELAY
  # Missing, or killed between its creation and its first "1": mark 1.
  mark=$(cat "$echo_dir/TARNBEK.SCN" 2>/dev/null || true)
  mark=${mark:-1}
  if [ "$rc" = 0 ]; then
    echo "trial $trial: the run had ended after ${delay} ms"
    continue
  fi
  gone_up_to "$mark" || e2e_fail "trial $trial (killed after ${delay} ms at mark $mark)"
  settings=$work/RG/TWITS.DAT
  whole_record_counts "$mark"
  if settings_with "$c0" "$c3" | cmp -s - "$settings"; then
    at="message $mark"
  elif [ "$mark" = "$count" ] && settings_with 0 0 | cmp -s - "$settings"; then
    at="the end (counters reset)"
  else
    whole_record_counts $((mark + 1))
    settings_with "$c0" "$c3" | cmp -s - "$settings" ||
      e2e_fail "trial $trial (killed after ${delay} ms at mark $mark): TWITS.DAT is not what whole-record saves leave: $(cmp "$settings" "$E2E_DIR/TWITS.expected")"
    [ ! -e "$echo_dir/$((mark + 1)).MSG" ] ||
      e2e_fail "trial $trial: counted message $((mark + 1)) is still there"
    at="message $((mark + 1))"
  fi
  interrupted=$((interrupted + 1))
  echo "trial $trial: killed after ${delay} ms at mark $mark, TWITS.DAT as saved after $at"
done
[ "$interrupted" -gt 0 ] || e2e_fail "no kill fell inside a run"
echo "twit filter killed at random moments: ok (a whole run takes ${took} ms)"
