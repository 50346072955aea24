#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the documents (README.md, CONTRIBUTING.md, docs/*.md): every relative link and picture
names a file that exists, every #anchor a heading of its target as GitHub makes heading anchors,
and every `make <target>` in code names a rule of the Makefile. Prints each fault as file:line.

Usage: scripts/check-docs.py [checkout]   (default: this script's checkout; the CTest test docs.links)
"""

import pathlib
import re
import shlex
import sys
import unicodedata

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
MAKE = re.compile(r"(?:^|[\s;&|(])make\s+(.*)")
# A rule's targets: "name other:" at the start of a line, not an assignment (:=, ::=).
RULE = re.compile(r"^([^\s#=:][^=:]*?)\s*::?(?!=)")


def documents(root):
    return [root / "README.md", root / "CONTRIBUTING.md", *sorted((root / "docs").glob("*.md"))]


def lines_with_fences(text):
    """(line number, line, inside a fenced code block) for each line."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        yield number, line, fenced


def blocks(text):
    """(first line number, text, fenced): each paragraph outside fenced code joined into one line,
    as a code span or a link may run across lines, and each line of fenced code alone."""
    paragraph, start = [], 0
    for number, line, fenced in lines_with_fences(text):
        if fenced or not line.strip():
            if paragraph:
                yield start, " ".join(paragraph), False
                paragraph = []
            if fenced:
                yield number, line, True
            continue
        if not paragraph:
            start = number
        paragraph.append(line.strip())
    if paragraph:
        yield start, " ".join(paragraph), False


def slug(heading):
    """GitHub's anchor for a heading: its text lower-cased, without punctuation, blanks as dashes."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading).replace("`", "").replace("*", "")
    kept = (c for c in text.lower() if c in "-_ " or unicodedata.category(c)[0] in "LMN")
    return "".join(kept).replace(" ", "-")


def anchors(path):
    """Every heading anchor of a Markdown file; a repeated heading gets -1, -2, ... as on GitHub."""
    seen = {}
    for _, line, fenced in lines_with_fences(path.read_text(encoding="utf-8")):
        match = None if fenced else HEADING.match(line)
        if match:
            base = slug(match.group(1))
            count = seen.get(base, 0)
            seen[base] = count + 1
            yield base if count == 0 else f"{base}-{count}"


def make_targets(makefile):
    targets = set()
    for line in makefile.read_text(encoding="utf-8").splitlines():
        match = RULE.match(line)
        if match:
            targets.update(t for t in match.group(1).split() if "$" not in t and t[0] != ".")
    return targets


def named_targets(command):
    """The Makefile folder (-C) and targets of `make ...`, as a shell would split them."""
    try:
        words = shlex.split(command, comments=True)
    except ValueError:
        words = command.split()
    folder, targets, i = ".", [], 0
    while i < len(words):
        word = words[i]
        if word in (";", "&&", "||", "|") or word.startswith(("<", ">")):
            break
        if word == "-C" and i + 1 < len(words):
            folder, i = words[i + 1], i + 2
            continue
        if not word.startswith("-") and "=" not in word:
            targets.append(word)
        i += 1
    return folder, targets


def check_link(root, doc, target):
    if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):  # https:, mailto: ...
        return None
    path_part, _, anchor = target.partition("#")
    path = (doc.parent / path_part).resolve() if path_part else doc
    if not path.exists() or root.resolve() not in (path, *path.parents):
        return f"link to {target}: no such file in the checkout"
    if anchor and path.suffix == ".md" and anchor not in set(anchors(path)):
        return f"link to {target}: {path.name} has no heading with the anchor #{anchor}"
    return None


def check_document(root, doc, makefiles):
    faults, links, commands = [], 0, 0
    for number, line, fenced in blocks(doc.read_text(encoding="utf-8")):
        code = [line] if fenced else [m.group(2) for m in CODE_SPAN.finditer(line)]
        if not fenced:
            for match in LINK.finditer(CODE_SPAN.sub("", line)):
                links += 1
                fault = check_link(root, doc, match.group(1))
                if fault:
                    faults.append(f"{doc.relative_to(root)}:{number}: {fault}")
        for piece in code:
            for match in MAKE.finditer(piece):
                folder, targets = named_targets(match.group(1))
                makefile = root / folder / "Makefile"
                if makefile not in makefiles:
                    makefiles[makefile] = make_targets(makefile) if makefile.exists() else set()
                for target in targets:
                    commands += 1
                    if target not in makefiles[makefile]:
                        where = makefile.relative_to(root)
                        faults.append(f"{doc.relative_to(root)}:{number}: make {target}: "
                                      f"no such target in {where}")
    return faults, links, commands


def main():
    # Resolved as the links' targets are, so that a link to a heading of its own document is seen
    # inside the checkout whichever way the checkout is named.
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    root = root.resolve()
    faults, links, commands, makefiles = [], 0, 0, {}
    docs = documents(root)
    for doc in docs:
        if not doc.exists():
            faults.append(f"{doc.relative_to(root)}: missing")
            continue
        found, n_links, n_commands = check_document(root, doc, makefiles)
        faults += found
        links += n_links
        commands += n_commands
    print("\n".join(faults) if faults else
          f"docs: {len(docs)} documents, {links} links and {commands} make targets resolve")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
