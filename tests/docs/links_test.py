#!/usr/bin/env python3
"""Follows every relative link and #anchor of the project's documents
(README.md, docs/*.md, CHANGELOG.md, and the players' guide
windows/README.txt where it has links of that form) offline, and fails on
a file that does not exist or an anchor that no heading of its document
makes, by GitHub's rule. Also checks that the manual pages' SEE ALSO and
URLs name only pages and files that exist.

Usage: links_test.py [--source DIR] [unittest options]
"""
import argparse
import glob
import os
import re
import sys
import tempfile
import unittest

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)

# [text](target) and ![alt](target); a target may carry a "title".
LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
ATX = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$")
FENCE = re.compile(r"^ {0,3}(```|~~~)")


def anchor(heading):
    """GitHub's anchor of a heading's text: its inline code and links
    as the text they show, lower case, every character but letters,
    digits, spaces, '-' and '_' dropped, spaces as '-'."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def prose_lines(text):
    """The lines of a Markdown text outside fenced code, each with its
    code spans blanked, so that a link shown as code is not followed."""
    fenced = False
    for line in text.splitlines():
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield re.sub(r"`[^`]*`", "``", line)


def anchors(text):
    """The anchors the headings of a Markdown text make, ATX (`## A`) and
    underlined (`A` over `===` or `---`), a repeated one with -1, -2, ..."""
    made, seen = set(), {}
    lines = list(prose_lines(text))
    for i, line in enumerate(lines):
        heading = None
        match = ATX.match(line)
        if match:
            heading = match.group(2)
        elif (i + 1 < len(lines) and line.strip() and not line.startswith("    ") and
              re.match(r"^ {0,3}(=+|-+)[ \t]*$", lines[i + 1]) and
              not re.match(r"^ {0,3}[-*+] ", line)):
            heading = line.strip()
        if heading is None:
            continue
        base = anchor(heading)
        count = seen.get(base, 0)
        seen[base] = count + 1
        made.add(base if count == 0 else "%s-%d" % (base, count))
    return made


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def broken_links(root, names):
    """Each link of the documents `names` (relative to `root`) that leads
    nowhere, as "NAME:LINE: TARGET: why"."""
    problems = []
    for name in names:
        path = os.path.join(root, name)
        text = read(path)
        for number, line in enumerate(prose_lines(text), 1):
            for target in LINK.findall(line):
                if not target or SCHEME.match(target):
                    continue  # a web address: nothing is fetched
                file_part, _, fragment = target.partition("#")
                where = os.path.normpath(os.path.join(os.path.dirname(path), file_part))
                if file_part and not os.path.exists(where):
                    problems.append("%s:%d: %s: no such file" % (name, number, target))
                    continue
                if not fragment:
                    continue
                if file_part and not where.endswith(".md"):
                    problems.append("%s:%d: %s: an anchor into a file that is not Markdown" %
                                    (name, number, target))
                elif fragment not in anchors(read(where) if file_part else text):
                    problems.append("%s:%d: %s: no heading makes this anchor" %
                                    (name, number, target))
    return problems


def broken_manual_references(root, names):
    """Each page of a manual page's SEE ALSO that is one of the project's
    own (plaxit*) but not in `root`, and each URL (.UR) or document of the
    project it names that does not exist."""
    problems = []
    for name in names:
        text = read(os.path.join(root, name)).replace("\\-", "-")
        see_also = text.split(".SH SEE ALSO", 1)[1].split("\n.SH ", 1)[0] \
            if ".SH SEE ALSO" in text else ""
        for page, section in re.findall(r"^\.BR? (plaxit[\w-]*) \((\d)\)", see_also, re.M):
            if not os.path.exists(os.path.join(root, "%s.%s" % (page, section))):
                problems.append("%s: SEE ALSO %s(%s): no such manual page" %
                                (name, page, section))
        targets = re.findall(r"^\.UR (\S+)", text, re.M)
        targets += re.findall(r"(?<![\w/.-])((?:docs/[\w./-]*\w|README\.md|CHANGELOG\.md|"
                              r"windows/README\.txt))", text)
        for target in targets:
            if not SCHEME.match(target) and not os.path.exists(os.path.join(root, target)):
                problems.append("%s: %s: no such file" % (name, target))
    return problems


def documents(root):
    names = ["README.md", "CHANGELOG.md", os.path.join("windows", "README.txt")]
    names += sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    return names


class AnchorRuleTest(unittest.TestCase):
    def test_anchors_as_github_makes_them(self):
        cases = [
            ("Quick start", "quick-start"),
            ("The companions beside cat, dd and cp", "the-companions-beside-cat-dd-and-cp"),
            ("2.0.0 \u2014 2026-12-16", "200--2026-12-16"),
            ("Errors and exit status", "errors-and-exit-status"),
            ("`--again` and `-o`", "--again-and--o"),
            ("snake_case (and more)!", "snake_case-and-more"),
            ("A [link](x.md) in it", "a-link-in-it"),
            ("Ünïcode letters stay", "ünïcode-letters-stay"),
        ]
        for heading, expected in cases:
            with self.subTest(heading=heading):
                self.assertEqual(expected, anchor(heading))

    def test_headings_of_every_form_and_repeats(self):
        text = ("# Title #\n\nUnder a line\n============\n\nAnother\n---\n\n"
                "## Notes\n\n## Notes\n\n```\n## not a heading\n```\n\n- item\n---\n")
        self.assertEqual({"title", "under-a-line", "another", "notes", "notes-1"},
                         anchors(text))


class CheckerTest(unittest.TestCase):
    """The checker on a small tree of its own: each kind of broken link is
    found, and what is whole passes."""

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = self.temp.name
        os.mkdir(os.path.join(self.root, "docs"))
        self.write("docs/guide.md", "# Guide\n\n## Errors and exit status\n\nText.\n")
        self.write("picture.png", "")

    def tearDown(self):
        self.temp.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", encoding="utf-8") as f:
            f.write(text)

    def check(self, readme):
        self.write("README.md", readme)
        return broken_links(self.root, ["README.md", "docs/guide.md"])

    def test_links(self):
        cases = [
            ("[g](docs/guide.md)", []),
            ("[g](docs/guide.md#errors-and-exit-status)", []),
            ("![p](picture.png \"a title\")", []),
            ("# Top\n\n[up](#top)", []),
            ("[web](https://example.org/missing.md#nothing)", []),
            ("`[shown as code](missing.md)`", []),
            ("```\n[in a fence](missing.md)\n```", []),
            ("[g](docs/gide.md)", ["README.md:1: docs/gide.md: no such file"]),
            ("![p](pictures.png)", ["README.md:1: pictures.png: no such file"]),
            ("[g](docs/guide.md#errors)",
             ["README.md:1: docs/guide.md#errors: no heading makes this anchor"]),
            ("[here](#quick-start)", ["README.md:1: #quick-start: no heading makes this anchor"]),
            ("[p](picture.png#top)",
             ["README.md:1: picture.png#top: an anchor into a file that is not Markdown"]),
        ]
        for readme, expected in cases:
            with self.subTest(readme=readme):
                self.assertEqual(expected, self.check(readme))

    def test_links_from_a_guide_are_relative_to_its_folder(self):
        self.write("README.md", "# Plaxit\n\n## Quick start\n")
        self.write("docs/guide.md", "[back](../README.md#quick-start) [p](../picture.png)\n"
                                    "[wrong](README.md)\n")
        self.assertEqual(["docs/guide.md:2: README.md: no such file"],
                         broken_links(self.root, ["README.md", "docs/guide.md"]))

    def test_manual_pages(self):
        self.write("plaxit.1", ".TH PLAXIT 1\n.SH SEE ALSO\n.BR plaxit-list (1),\n"
                               ".BR grep (1)\n")
        self.assertEqual(["plaxit.1: SEE ALSO plaxit-list(1): no such manual page"],
                         broken_manual_references(self.root, ["plaxit.1"]))
        self.write("plaxit-list.1", ".TH PLAXIT-LIST 1\n.SH DESCRIPTION\nSee docs/guide.md "
                                    "and docs/missing.md.\n.UR https://example.org\n.UE\n"
                                    ".SH SEE ALSO\n.BR plaxit (1)\n")
        self.assertEqual(["plaxit-list.1: docs/missing.md: no such file"],
                         broken_manual_references(self.root, ["plaxit.1", "plaxit-list.1"]))


class ProjectLinksTest(unittest.TestCase):
    """The project's own documents."""

    def test_every_document_is_there(self):
        names = documents(ARGS.source)
        for name in names:
            self.assertTrue(os.path.isfile(os.path.join(ARGS.source, name)), name)
        self.assertIn(os.path.join("docs", "guide.md"), names)

    def test_every_link_and_anchor_resolves(self):
        self.assertEqual([], broken_links(ARGS.source, documents(ARGS.source)))

    def test_every_manual_page_reference_resolves(self):
        pages = sorted(os.path.basename(p) for p in glob.glob(os.path.join(ARGS.source, "*.1")))
        self.assertTrue(pages)
        self.assertEqual([], broken_manual_references(ARGS.source, pages))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", default=os.path.normpath(SOURCE))
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
