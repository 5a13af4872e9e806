#!/usr/bin/env bash
# tools/make_manual.py on a copy of the manual's text: text added to a topic
# moves the topics after it down only as far as they must go, the table
# follows, and --check refuses a manual or a table left behind.
# Usage: make_manual_test.sh PYTHON SOURCE_DIR WORK_DIR
set -euo pipefail
python=$1 source=$2 work=$3
generator=$source/tools/make_manual.py
fail() { echo "make_manual_test: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
cp "$source/doc/manual.txt" "$source/doc/manual_topics.txt" "$work/"
"$python" "$generator" --doc-dir "$work" >/dev/null
cmp -s "$work/TARNBEK.DOC" "$source/doc/TARNBEK.DOC" || fail "the same text makes another manual"

# Introduction ends on the line before Features: a line more moves Features
# down to follow it after a blank line, the table follows, and a topic with
# blank lines enough before it keeps its line: Closing, given five more here.
start_of() { sed -n "s/^\([0-9]*\) $1\$/\1/p" "$work/manual_topics.txt"; }
closing=$(($(start_of Closing) + 5))
sed -i "s/^[0-9]* Closing\$/$closing Closing/" "$work/manual_topics.txt"
"$python" "$generator" --doc-dir "$work" >/dev/null
"$python" "$generator" --doc-dir "$work" --check || fail "--check refused a topic given more room"
features=$(start_of Features)
"$python" - "$work/manual.txt" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
at = text.index("@topic Features\n")
text = text[:at].rstrip("\n") + "\nOne more line.\n\n" + text[at:]
open(path, "w", encoding="utf-8").write(text)
PY
moved=$((features + 2))
if "$python" "$generator" --doc-dir "$work" --check 2>"$work/check.err"; then
  fail "--check passed a manual older than its text"
fi
grep -q "'Features' now starts on $moved" "$work/check.err" || fail "--check: $(cat "$work/check.err")"
"$python" "$generator" --doc-dir "$work" >"$work/run.out"
grep -q "'Features' moved from line $features to $moved" "$work/run.out" || fail "run: $(cat "$work/run.out")"
[ "$(start_of Features)" = "$moved" ] || fail "the table keeps the old line"
[ "$(start_of Closing)" = "$closing" ] || fail "a topic with room moved"
grep -qx "# The manual's topics.*" "$work/manual_topics.txt" || fail "the table lost its notes"
line() { sed -n "$1p" "$work/TARNBEK.DOC" | tr -d '\r'; }
if [ "$(line $((moved - 2)))" != "One more line." ] || [ -n "$(line $((moved - 1)))" ] ||
  [ "$(line $moved)" != "|14Features" ]; then
  fail "lines $((moved - 2)) to $moved: '$(line $((moved - 2)))' '$(line $((moved - 1)))' '$(line $moved)'"
fi
"$python" "$generator" --doc-dir "$work" --check || fail "--check refused what the generator wrote"
# The table of contents follows: Features on its new line, every topic on
# the line the table gives it.
contents=$(tr -d '\r' <"$work/TARNBEK.DOC")
while read -r start title; do
  case $start in '#'* | '') continue ;; esac
  grep -qE "^  $(sed 's/[.()]/\\&/g' <<<"$title") +$start   " <<<"$contents" ||
    fail "the table of contents does not give $title line $start"
done <"$work/manual_topics.txt"

# A topic out of the table's order, and a bar that starts no colour code.
sed -i 's/^@topic Features$/@topic Feature List/' "$work/manual.txt"
if "$python" "$generator" --doc-dir "$work" 2>"$work/order.err"; then fail "a topic not in the table"; fi
grep -q "topic 'Feature List', but the table has 'Features' there" "$work/order.err" ||
  fail "$(cat "$work/order.err")"
sed -i 's/^@topic Feature List$/@topic Features/; s/^One more line\.$/One | more line./' "$work/manual.txt"
if "$python" "$generator" --doc-dir "$work" 2>"$work/bar.err"; then fail "a bar in the text"; fi
grep -q "line $((moved - 2)): a bar that is not a colour code" "$work/bar.err" ||
  fail "$(cat "$work/bar.err")"
echo "make_manual_test: ok"
