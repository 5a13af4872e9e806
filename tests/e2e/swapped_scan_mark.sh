#!/usr/bin/env bash
# Another account swaps an echomail area's scan mark (TARNBEK.SCN) for a
# link to a file outside the BBS, and back, as fast as it can, while
# nightly twit-filter runs (/P) go on one after another: no run ever writes
# through the link. The file outside keeps its bytes; each run ends with
# exit level 0, or 1 when it met the link where the scan mark should be
# (run-time error 5 naming TARNBEK.SCN), never anything else.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/twit_tree.bash"
e2e_init "$@"
runs=${TARN_SWAP_RUNS:-300}
twit_tree "$E2E_DIR/bbs" 60
echo_dir=$E2E_DIR/bbs/RG/ECHO/E0
victim=$E2E_DIR/victim.txt
printf 'precious' >"$victim"

# The swapper: exchanges the scan mark and a link to the file outside
# (renameat2 RENAME_EXCHANGE), so that at every moment the name is one or
# the other, as fast as it can.
printf '1' >"$echo_dir/TARNBEK.SCN"
ln -s "$victim" "$echo_dir/LINK"
python3 - "$echo_dir" <<'PY' &
import ctypes, os, sys, time
libc = ctypes.CDLL(None, use_errno=True)
a, b = (os.path.join(sys.argv[1], n).encode() for n in ("TARNBEK.SCN", "LINK"))
end = time.time() + 600
while time.time() < end and os.path.exists(sys.argv[1]):
    libc.renameat2(-100, a, -100, b, 2)  # AT_FDCWD, RENAME_EXCHANGE
PY
swapper=$!
trap 'kill $swapper 2>/dev/null' EXIT

met_link=0
for ((run = 1; run <= runs; run++)); do
  (cd "$E2E_DIR/bbs/RG" && exec env TARNBEK_DRIVE_C="$E2E_DIR/bbs" "$TARNBEK" /P </dev/null \
    >/dev/null 2>"$E2E_DIR/err")
  rc=$?
  case $rc in
    0) ;;
    1) grep -q 'TARNBEK.SCN' "$E2E_DIR/err" || e2e_fail "run $run: exit 1 without naming the scan mark: $(cat "$E2E_DIR/err")"
       met_link=$((met_link + 1)) ;;
    *) e2e_fail "run $run: exit level $rc: $(cat "$E2E_DIR/err")" ;;
  esac
  [ "$(cat "$victim")" = precious ] || e2e_fail "run $run wrote through the link: $(cat "$victim")"
done
kill $swapper 2>/dev/null
echo "$runs runs, $met_link met the link; the file outside is untouched"
