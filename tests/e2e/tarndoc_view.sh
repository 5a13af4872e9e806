#!/usr/bin/env bash
# TARNDOC in a real 80x25 terminal: the manual's first page, a page down,
# the "Search" window and Escape back to the same page, Escape to leave with
# exit code 0 and the terminal restored; then the message for a missing
# manual, and the manual installed beside the program found from its own
# location.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

source_dir=${TARN_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
bbs="$E2E_DIR/bbs"
mkdir -p "$bbs"
cp "$source_dir/doc/TARNBEK.DOC" "$bbs/TARNBEK.DOC" || e2e_fail "no doc/TARNBEK.DOC"

start_terminal || e2e_fail "the terminal did not start"
run_in_terminal -C "$bbs" "$TARNDOC"
wait_for_text "Quenbrook(tm) Documentation Viewer v1.00" || e2e_fail "no title line"
wait_for_text "PgUp,PgDn To Scroll Text - F To Search Topics - Escape To Exit" ||
  e2e_fail "no status line"
wait_for_text "The Sysop's Manual" || e2e_fail "no first page"

# Line 24 of the manual, the "Disclaimer" heading, heads the second page.
send_keys PageDown
wait_for_text "NO WARRANTY" || e2e_fail "PgDn did not show the next page"
[[ "$(screen_row 2)" == Disclaimer* ]] || e2e_fail "row 2 is not the Disclaimer heading"
page=$(settled_screen)

send_keys F
wait_for_text "Search" || e2e_fail "no Search window"
wait_for_text "Contacting Quenbrook(tm)" || e2e_fail "the topics are not listed"
[[ "$(screen_row 22)" == *"Escape To Exit"* ]] || e2e_fail "no hint on the window's edge"
send_keys Escape
wait_for_no_text "Contacting Quenbrook(tm)" || e2e_fail "Escape did not close the window"
wait_for_screen "$page" || e2e_fail "the page did not come back unchanged"

send_keys Escape
rc=$(wait_for_exit) || e2e_fail "tarndoc did not end on Escape"
[ "$rc" = 0 ] || e2e_fail "exit code $rc, not 0"
check_terminal_restored || e2e_fail "terminal left broken"

# Without the manual: the message on a cleared screen, no key wait, code 0.
empty="$E2E_DIR/empty"
mkdir -p "$empty"
run_in_terminal -C "$empty" "$TARNDOC"
rc=$(wait_for_exit) || e2e_fail "tarndoc without a manual did not end by itself"
[ "$rc" = 0 ] || e2e_fail "exit code $rc without a manual, not 0"
wait_for_text "TARNBEK.DOC Not Found or Invalid..." || e2e_fail "no missing-manual message"
check_terminal_restored || e2e_fail "terminal left broken after the message"
# Standard error names both places, once the terminal is given back.
(cd "$empty" && "$TARNDOC" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err")
installed=$(realpath -m "$(dirname "$(realpath "$TARNDOC")")/../share/doc/tarnbek/TARNBEK.DOC")
grep -qF "tarndoc: TARNBEK.DOC not found: neither $empty/TARNBEK.DOC (the current directory) nor $installed (installed with the program)" \
  "$E2E_DIR/err" || e2e_fail "standard error does not name both places: $(cat "$E2E_DIR/err")"

# Installed under some prefix and started through a link: without a manual
# in the current directory, the one installed beside the program is shown.
prefix="$E2E_DIR/prefix"
mkdir -p "$prefix/bin" "$prefix/share/doc/tarnbek" "$E2E_DIR/links"
cp "$TARNDOC" "$prefix/bin/tarndoc"
cp "$source_dir/doc/TARNBEK.DOC" "$prefix/share/doc/tarnbek/TARNBEK.DOC"
ln -s "$prefix/bin/tarndoc" "$E2E_DIR/links/tarndoc"
run_in_terminal -C "$empty" "$E2E_DIR/links/tarndoc"
wait_for_text "The Sysop's Manual" || e2e_fail "the installed manual was not shown"
send_keys Escape
rc=$(wait_for_exit) || e2e_fail "tarndoc on the installed manual did not end on Escape"
[ "$rc" = 0 ] || e2e_fail "exit code $rc on the installed manual, not 0"
# A TARNBEK.DOC in the current directory still wins.
printf 'The BBS'"'"'s own copy\r\n' >"$empty/TARNBEK.DOC"
(cd "$empty" && "$prefix/bin/tarndoc" </dev/null >"$E2E_DIR/out" 2>&1)
grep -qF "The BBS's own copy" "$E2E_DIR/out" || e2e_fail "the current directory's copy lost"
grep -qF "The Sysop's Manual" "$E2E_DIR/out" && e2e_fail "the installed copy was shown instead"
echo "tarndoc_view: ok"
