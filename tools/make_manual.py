#!/usr/bin/env python3
"""Writes doc/TARNBEK.DOC, the manual that TARNDOC shows, from its text.

The text is doc/manual.txt: the cover, then each topic from a line
"@topic Title" on; lines that start with "@#" are notes for the writers.
doc/manual_topics.txt is the one table of the topics: the line each starts
on and its title, in order. TARNDOC's own table is made from it when the
build is configured, since TARNDOC finds a topic only by its line.

Each topic is padded out with blank lines to the line the table gives it.
When the text before a topic has grown past that line, the topic moves down
to follow it after one blank line, and so do the topics after it as far as
they must; the table is then rewritten with the new lines (and TARNDOC
follows at the next build), and the "Table Of Contents" topic shows each
topic's line as laid out. No line number is ever counted by hand.

TARNBEK.DOC is code page 437 with CR LF line ends, at most 901 lines of at
most 80 characters (colour codes included: TARNDOC keeps the first 80
characters it reads). A bar always starts a colour code of two digits, so
the text holds no other bars.
"""

import argparse
import pathlib
import re
import sys

MAX_LINES = 901
WIDTH = 80
TITLE_WIDTH = 25  # the "Search" window's room for a title
NOTE = "@#"
TOPIC = "@topic "
DOC_DIR = pathlib.Path(__file__).resolve().parent.parent / "doc"


class ManualError(Exception):
    pass


def read_table(path):
    """The topics as (title, start line) pairs, in the table's order."""
    topics = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        found = re.fullmatch(r"([0-9]+) +(\S.*?)\s*", line)
        if not found:
            raise ManualError(f"{path.name} line {number}: not 'start-line title': {line!r}")
        title = found.group(2)
        if len(title) > TITLE_WIDTH or not re.fullmatch(r"[ -~]+", title) or re.search(r'["\\|]', title):
            raise ManualError(f"{path.name} line {number}: {title!r} is not a title of at most "
                              f"{TITLE_WIDTH} plain characters")
        topics.append((title, int(found.group(1))))
    if not topics:
        raise ManualError(f"{path.name} names no topic")
    return topics


def write_table(path, starts):
    """The table's text with each topic's line as laid out, its notes kept."""
    lines = path.read_text(encoding="utf-8").splitlines()
    rows = iter(starts)
    for at, line in enumerate(lines):
        if line.strip() and not line.startswith("#"):
            title, start = next(rows)
            lines[at] = f"{start} {title}"
    return "\n".join(lines) + "\n"


def trimmed(lines):
    lines = [line.rstrip() for line in lines]
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def read_text(path, titles):
    """The cover and each topic's lines, checked against the table's titles."""
    cover = []
    sections = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith(NOTE):
            continue
        if line.startswith(TOPIC):
            title = line[len(TOPIC):].strip()
            at = len(sections)
            if at >= len(titles) or title != titles[at]:
                expected = repr(titles[at]) if at < len(titles) else "no further topic"
                raise ManualError(f"{path.name} line {number}: topic {title!r}, but the table "
                                  f"has {expected} there")
            sections.append([])
            continue
        if line.startswith("@"):
            raise ManualError(f"{path.name} line {number}: '@' starts only '{TOPIC.strip()}' "
                              f"and '{NOTE}' lines")
        (sections[-1] if sections else cover).append(line)
    if len(sections) < len(titles):
        raise ManualError(f"{path.name} has no topic {titles[len(sections)]!r}")
    return trimmed(cover), [trimmed(section) for section in sections]


def lay_out(cover, sections, table):
    """The manual's lines and the line each topic starts on."""
    lines = list(cover)
    starts = []
    for (title, start), body in zip(table, sections):
        if len(lines) >= start:
            start = len(lines) + 2  # after one blank line
        lines += [""] * (start - 1 - len(lines))
        starts.append((title, start))
        lines += ["|14" + title, "|09" + "─" * len(title)] + body
    return lines, starts


CONTENTS = "Table Of Contents"
CONTENTS_NUMBER_END = 35  # the column after a contents line's start line


def number_contents(lines, starts):
    """The "Table Of Contents" lines with each topic's start line as laid out:
    the numbers in the text are filled in here, never counted by hand."""
    where = dict(starts)
    if CONTENTS not in where:
        return lines
    first = where[CONTENTS] - 1
    following = [start for _, start in starts if start > where[CONTENTS]]
    last = (min(following) - 1) if following else len(lines)
    out = list(lines)
    for at in range(first, min(last, len(out))):
        found = re.fullmatch(r"  (\S.*?\S)\s+([0-9]+)((?:   .*)?)", out[at])
        if not found or found.group(1) not in where:
            continue
        head = ("  " + found.group(1)).ljust(CONTENTS_NUMBER_END - 3)
        out[at] = head + f"{where[found.group(1)]:>3}" + found.group(3)
    return out


def encode(lines):
    if len(lines) > MAX_LINES:
        raise ManualError(f"{len(lines)} lines; TARNDOC keeps {MAX_LINES}")
    out = bytearray()
    faults = []
    for number, line in enumerate(lines, 1):
        if re.search(r"\|(?!\d\d)", line):
            faults.append(f"line {number}: a bar that is not a colour code")
        try:
            data = line.encode("cp437")
        except UnicodeEncodeError as error:
            faults.append(f"line {number}: {error.object[error.start:error.end]!r} is not in code page 437")
            continue
        if len(data) > WIDTH:
            faults.append(f"line {number} has {len(data)} characters: {line!r}")
        out += data + b"\r\n"
    if faults:
        raise ManualError("\n".join(faults))
    return bytes(out)


def build(doc_dir):
    """TARNBEK.DOC's bytes, the table's new text, and the topics that moved."""
    table_path = doc_dir / "manual_topics.txt"
    table = read_table(table_path)
    cover, sections = read_text(doc_dir / "manual.txt", [title for title, _ in table])
    lines, starts = lay_out(cover, sections, table)
    lines = number_contents(lines, starts)
    moved = [(title, old, new) for (title, old), (_, new) in zip(table, starts) if old != new]
    return encode(lines), write_table(table_path, starts), moved


def main():
    parser = argparse.ArgumentParser(
        description="Write doc/TARNBEK.DOC from doc/manual.txt and the topic table "
        "doc/manual_topics.txt, moving topics down (and rewriting their lines in the "
        "table) where the text before them has grown.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when TARNBEK.DOC or the table is not what "
                        "the text makes")
    parser.add_argument("--doc-dir", type=pathlib.Path, default=DOC_DIR,
                        help="the directory of the text, the table and TARNBEK.DOC "
                        "(default: this tree's doc/)")
    args = parser.parse_args()
    doc_dir = args.doc_dir
    try:
        manual, table_text, moved = build(doc_dir)
    except (ManualError, OSError) as error:
        sys.exit(f"make_manual: {error}")
    target = doc_dir / "TARNBEK.DOC"
    table_path = doc_dir / "manual_topics.txt"
    if args.check:
        stale = []
        if not target.is_file() or target.read_bytes() != manual:
            stale.append(str(target))
        if moved:
            stale.append(f"{table_path} (" + ", ".join(f"{t!r} now starts on {new}"
                                                         for t, _, new in moved) + ")")
        if stale:
            sys.exit("make_manual: not what doc/manual.txt makes: " + "; ".join(stale) +
                     "\nrun tools/make_manual.py and commit what it writes")
        return
    target.write_bytes(manual)
    print(f"wrote {target}")
    if moved:
        table_path.write_text(table_text, encoding="utf-8")
        for title, old, new in moved:
            print(f"{title!r} moved from line {old} to {new}")
        print(f"wrote {table_path}; TARNDOC takes the new lines at its next build")


if __name__ == "__main__":
    main()
