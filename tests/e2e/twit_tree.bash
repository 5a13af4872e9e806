# Sourced by the twit-filter scripts (not a test of its own): a BBS whose one
# echomail area, C:\RG\ECHO\E0\, holds the messages 1.MSG to COUNT.MSG in
# this order, with the twit list "BAD GUY" in slot 0 and "SPAMMER" in slot 3
# (which holds 5, left by an interrupted run).
#
#   twit_tree DIR COUNT    builds it (drive C: is DIR, the main directory DIR/RG)
#   twit_slot N            sets $slot to the twit slot message N is from, or -
#   settings_with C0 C3    prints TWITS.DAT as built, with slot 0 holding C0
#                          and slot 3 holding C3

twit_slot() {
  if (($1 % 5 == 0)); then
    slot=0
  elif (($1 % 7 == 0)); then
    slot=3
  else
    slot=-
  fi
}

# The NUL escapes printf writes as zero bytes: $(nuls 3) is \0\0\0.
nuls() {
  local text="" i
  for ((i = 0; i < $1; i++)); do text+='\0'; done
  printf '%s' "$text"
}

put_bytes() {  # file offset printf-format
  # shellcheck disable=SC2059
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

twit_tree() {
  local dir=$1 count=$2 n from pad36=() i rest
  "$BIN_DIR/bbs_node_sim" build "$dir" 1 10 || e2e_fail "bbs_node_sim build failed"
  rm -f "$dir"/RG/ECHO/E0/*.MSG
  for ((i = 0; i <= 36; i++)); do pad36[i]=$(nuls $((36 - i))); done
  rest=$(nuls 118)
  for ((n = 1; n <= count; n++)); do
    twit_slot "$n"
    case $slot in
      0) from="Bad Guy" ;;
      3) from="spammer" ;;
      *) from="User $n" ;;
    esac
    # shellcheck disable=SC2059
    printf "%s${pad36[${#from}]}%s${pad36[5]}${rest}Message %d\r" "$from" "Sysop" "$n" \
      >"$dir/RG/ECHO/E0/$n.MSG"
  done
  put_bytes "$dir/RG/TWITS.DAT" $((37 * 3)) '\007SPAMMER'
  put_bytes "$dir/RG/TWITS.DAT" $((370 + 2 * 3)) '\005\000'
  cp "$dir/RG/TWITS.DAT" "$E2E_DIR/TWITS.built"
}

settings_with() {
  local out=$E2E_DIR/TWITS.expected
  cp "$E2E_DIR/TWITS.built" "$out"
  put_bytes "$out" 370 "$(printf '\\%03o\\%03o' $(($1 % 256)) $(($1 / 256)))"
  put_bytes "$out" 376 "$(printf '\\%03o\\%03o' $(($2 % 256)) $(($2 / 256)))"
  cat "$out"
}
