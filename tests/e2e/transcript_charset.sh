#!/usr/bin/env bash
# A headless night's transcript is written in the locale's character set:
# UTF-8 glyphs under a UTF-8 locale, plain ASCII (the stand-ins the terminal
# screen uses without UTF-8) under the C locale and in cron's environment,
# which has no LANG at all.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
make_demo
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
grep -qF "┤ Percent Completed ├" "$E2E_DIR/utf8" || e2e_fail "UTF-8: no glyphs: $(head -5 "$E2E_DIR/utf8")"

for locale in "LC_ALL=C" "-u LC_ALL -u LANG -u LC_CTYPE"; do
  # shellcheck disable=SC2086  # the env words
  night "$E2E_DIR/ascii" $locale
  LC_ALL=C grep -q $'[^\t -~]' "$E2E_DIR/ascii" &&
    e2e_fail "$locale: bytes beyond ASCII: $(LC_ALL=C grep -n $'[^\t -~]' "$E2E_DIR/ascii" | head -3)"
  grep -qF "+ Percent Completed +" "$E2E_DIR/ascii" ||
    e2e_fail "$locale: no stand-ins: $(head -5 "$E2E_DIR/ascii")"
  # The same lines, glyph for stand-in.
  [ "$(wc -l <"$E2E_DIR/ascii")" = "$(wc -l <"$E2E_DIR/utf8")" ] ||
    e2e_fail "$locale: not the same lines as under UTF-8"
done
echo "transcript character set: ok"
