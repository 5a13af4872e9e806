# shellcheck shell=bash
# The bytes real terminals send for the keys, for the end-to-end key tests:
# each profile names the TERM that terminal sets and the hex bytes of its
# keys, which are sent into the pane raw (tmux send-keys -H), so that tmux
# does not translate them into its own forms.
#
#   source "$(dirname "$0")/terminals.bash"
#   for name in "${TERMINALS[@]}"; do terminal_profile "$name"; ... send_hex "$P_HOME"; done

# shellcheck disable=SC2034  # for the scripts that source this file
TERMINALS=(xterm xterm-app putty tmux rxvt linux screen xterm-modifiers)

# Sets P_TERM and P_UP P_DOWN P_HOME P_END P_PGUP P_PGDN P_F1 for a terminal.
terminal_profile() {
  # VT220 paging keys, the same almost everywhere.
  P_PGUP=1b5b357e P_PGDN=1b5b367e
  case $1 in
    xterm) # normal cursor mode
      P_TERM=xterm-256color P_UP=1b5b41 P_DOWN=1b5b42 P_HOME=1b5b48 P_END=1b5b46 P_F1=1b4f50 ;;
    xterm-app) # application cursor mode
      P_TERM=xterm P_UP=1b4f41 P_DOWN=1b4f42 P_HOME=1b4f48 P_END=1b4f46 P_F1=1b4f50 ;;
    putty) # the defaults: TERM=xterm, but VT220 Home and End and ESC [ 11 ~ for F1
      P_TERM=xterm P_UP=1b5b41 P_DOWN=1b5b42 P_HOME=1b5b317e P_END=1b5b347e P_F1=1b5b31317e ;;
    tmux) # TERM=xterm-256color inside tmux, and tmux's own VT220 Home and End
      P_TERM=xterm-256color P_UP=1b4f41 P_DOWN=1b4f42 P_HOME=1b5b317e P_END=1b5b347e
      P_F1=1b4f50 ;;
    rxvt) # rxvt-unicode
      P_TERM=rxvt-unicode P_UP=1b5b41 P_DOWN=1b5b42 P_HOME=1b5b377e P_END=1b5b387e
      P_F1=1b5b31317e ;;
    linux) # the Linux console
      P_TERM=linux P_UP=1b5b41 P_DOWN=1b5b42 P_HOME=1b5b317e P_END=1b5b347e P_F1=1b5b5b41 ;;
    screen) # GNU screen
      P_TERM=screen P_UP=1b4f41 P_DOWN=1b4f42 P_HOME=1b5b317e P_END=1b5b347e P_F1=1b4f50 ;;
    xterm-modifiers) # Shift-Up, Shift-Down, Ctrl-Home, Ctrl-End, Ctrl-PgUp, Ctrl-PgDn, Shift-F1
      P_TERM=xterm-256color P_UP=1b5b313b3241 P_DOWN=1b5b313b3242 P_HOME=1b5b313b3548
      P_END=1b5b313b3546 P_PGUP=1b5b353b357e P_PGDN=1b5b363b357e P_F1=1b5b313b3250 ;;
    *)
      echo "no terminal profile $1" >&2
      return 1
      ;;
  esac
}

# Sequences of keys and reports no screen uses: F12, Ctrl-F12, focus in,
# device attributes, the keypad's 5. Each must be swallowed whole.
# shellcheck disable=SC2034
IGNORED_SEQUENCES=(1b5b32347e 1b5b32343b357e 1b5b49 1b5b3f313b3263 1b4f45)

# Sends bytes given in hex (1b5b41) into the terminal as they are.
send_hex() {
  local hex=$1 bytes=()
  while [ -n "$hex" ]; do
    bytes+=("${hex:0:2}")
    hex=${hex:2}
  done
  e2e_tmux send-keys -t "$E2E_SESSION" -H "${bytes[@]}"
}

# Sends each key given in hex, then waits until the program (its pid) has
# read every byte of them.
send_hex_taken() {
  local pid=$1 before sent=0 hex
  shift
  before=$(bytes_read "$pid")
  for hex in "$@"; do
    send_hex "$hex"
    sent=$((sent + ${#hex} / 2))
  done
  wait_for_keys_taken "$pid" "$before" "$sent"
}

# True while the program started by run_in_terminal still runs.
still_running() {
  [ ! -s "$E2E_DIR/rc" ]
}
