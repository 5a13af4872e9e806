#!/usr/bin/env bash
# A headless night's report is written in the locale's character set: an
# area name's CP437 letters and glyphs as UTF-8 under a UTF-8 locale, as the
# plain ASCII stand-ins the terminal screen uses without UTF-8 under the C
# locale and in cron's environment, which has no LANG at all.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
# The first area's name, in MBASES.DAT (the bulletin's) and TARNBEK.DAT (the
# deletion's): "Café ■ Chat" in code page 437.
LC_ALL=C put_pstring "$DEMO_MAIN/DATA/MBASES.DAT" 0 'Caf\x82 \xfe Chat'
LC_ALL=C put_pstring "$DEMO_MAIN/TARNBEK.DAT" 0 'Caf\x82 \xfe Chat'
pristine=$E2E_DIR/pristine
mv "$DEMO_ROOT" "$pristine"

night() {  # night OUTPUT env-assignments...
  local out=$1
  shift
  rm -rf "$DEMO_ROOT"
  cp -a "$pristine" "$DEMO_ROOT"
  (cd "$DEMO_MAIN" && env "$@" TARNBEK_DRIVE_C="$DEMO_ROOT" "$TARNBEK" /P /N /D /B=ECHOSTAT.TXT \
    </dev/null >"$out" 2>&1) || e2e_fail "$*: exit level $?"
}

night "$E2E_DIR/utf8" LC_ALL=C.UTF-8
[ "$(grep -c '^Café ■ Chat: ' "$E2E_DIR/utf8")" = 3 ] ||
  e2e_fail "UTF-8: the name is not in UTF-8 on each job's line: $(grep -a 'Chat' "$E2E_DIR/utf8")"

for locale in "LC_ALL=C" "-u LC_ALL -u LANG -u LC_CTYPE"; do
  # shellcheck disable=SC2086  # the env words
  night "$E2E_DIR/ascii" $locale
  LC_ALL=C grep -q $'[^\t -~]' "$E2E_DIR/ascii" &&
    e2e_fail "$locale: bytes beyond ASCII: $(LC_ALL=C grep -n $'[^\t -~]' "$E2E_DIR/ascii" | head -3)"
  [ "$(grep -c '^Cafe \* Chat: ' "$E2E_DIR/ascii")" = 3 ] ||
    e2e_fail "$locale: no stand-ins: $(grep -a 'Chat' "$E2E_DIR/ascii")"
  # The same lines, glyph for stand-in.
  [ "$(wc -l <"$E2E_DIR/ascii")" = "$(wc -l <"$E2E_DIR/utf8")" ] ||
    e2e_fail "$locale: not the same lines as under UTF-8"
done
echo "report character set: ok"
