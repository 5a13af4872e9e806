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
# down to follow it after a blank line, and Table Of Contents keeps its line
# (two blank lines stood before it).
"$python" - "$work/manual.txt" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
end = "needs is missing or a disk operation failed.\n"
assert end in text
text = text.replace(end, end + "One more line.\n", 1)
open(path, "w", encoding="utf-8").write(text)
PY
if "$python" "$generator" --doc-dir "$work" --check 2>"$work/check.err"; then
  fail "--check passed a manual older than its text"
fi
grep -q "'Features' now starts on 72" "$work/check.err" || fail "--check: $(cat "$work/check.err")"
"$python" "$generator" --doc-dir "$work" >"$work/run.out"
grep -q "'Features' moved from line 70 to 72" "$work/run.out" || fail "run: $(cat "$work/run.out")"
grep -qx "72 Features" "$work/manual_topics.txt" || fail "the table keeps the old line"
grep -qx "119 Table Of Contents" "$work/manual_topics.txt" || fail "a topic with room moved"
grep -qx "# The manual's topics.*" "$work/manual_topics.txt" || fail "the table lost its notes"
line() { sed -n "$1p" "$work/TARNBEK.DOC" | tr -d '\r'; }
if [ "$(line 70)" != "One more line." ] || [ -n "$(line 71)" ] || [ "$(line 72)" != "|14Features" ]; then
  fail "lines 70 to 72: '$(line 70)' '$(line 71)' '$(line 72)'"
fi
"$python" "$generator" --doc-dir "$work" --check || fail "--check refused what the generator wrote"
# The table of contents follows: Features on 72, the others where they were.
grep -q "^  Features                       72   " <(tr -d '\r' <"$work/TARNBEK.DOC") ||
  fail "the table of contents keeps Features' old line"
grep -q "^  Table Of Contents             119   " <(tr -d '\r' <"$work/TARNBEK.DOC") ||
  fail "the table of contents moved a topic that kept its line"

# A topic out of the table's order, and a bar that starts no colour code.
sed -i 's/^@topic Features$/@topic Feature List/' "$work/manual.txt"
if "$python" "$generator" --doc-dir "$work" 2>"$work/order.err"; then fail "a topic not in the table"; fi
grep -q "topic 'Feature List', but the table has 'Features' there" "$work/order.err" ||
  fail "$(cat "$work/order.err")"
sed -i 's/^@topic Feature List$/@topic Features/; s/^One more line\.$/One | more line./' "$work/manual.txt"
if "$python" "$generator" --doc-dir "$work" 2>"$work/bar.err"; then fail "a bar in the text"; fi
grep -q "line 70: a bar that is not a colour code" "$work/bar.err" || fail "$(cat "$work/bar.err")"
echo "make_manual_test: ok"
