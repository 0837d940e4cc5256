#!/usr/bin/env python3
"""Runs every command line of the programs' --help, the manual pages and
README.md and docs/*.md that starts with a program's name and uses
dock.level, on the bundled example level, as a reader tries them: the lines of one document
in order, in one folder, each from the level as bundled where it writes
dock.level.plaxed from dock.level. Each must end with status 0. Also
checks that each manual page's footer names the project's version, that
the documents name every option, and that they name one version.

Usage: docs_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                    --plaxit-map PATH --examples DIR --source DIR --version V
"""
import os
import re
import shutil
import subprocess
import glob
import sys
import tempfile
import unittest

import process_support as support

PROGRAMS = ["plaxit", "plaxit-list", "plaxit-set", "plaxit-map"]
OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*|-[a-z])\b")
STARTS = re.compile(r"^(?:plaxit|plaxit-list|plaxit-set|plaxit-map) ")


def from_roff(line):
    line = re.sub(r"^\.B[IR]? ", "", line)
    return (line.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")
            .replace("\\fR", "").replace("\\fB", "").replace("\\fI", ""))


def command_lines(text, roff=False):
    """The lines and `code` spans of `text` that are command lines on
    dock.level."""
    found = []
    for line in text.splitlines():
        line = from_roff(line) if roff else line
        candidates = re.findall(r"`([^`]+)`", line) if "`" in line else []
        stripped = line.strip()
        if stripped.startswith("$ "):
            stripped = stripped[2:]
        if stripped.startswith("Example: "):
            stripped = stripped[len("Example: "):]
        # "(the same, from standard input)" behind a command is a remark.
        stripped = re.sub(r"\s{2,}\(.*\)$", "", stripped)
        candidates.append(stripped)
        # The page's apply line names the CSV a browser saved (and goes on
        # over lines): no test has that file; page_test.py runs that line.
        found += [c for c in candidates if STARTS.match(c) and "dock.level" in c and
                  "-edits.csv" not in c and not c.endswith("\\")]
    return found


def documents():
    """README.md and the guides under docs/, by their names from the
    source folder, each with its text."""
    names = ["README.md"] + sorted(os.path.relpath(p, ARGS.source) for p in
                                   glob.glob(os.path.join(ARGS.source, "docs", "*.md")))
    found = []
    for name in names:
        with open(os.path.join(ARGS.source, name), encoding="utf-8") as document:
            found.append((name, document.read()))
    return found


class DocsTest(unittest.TestCase):
    def setUp(self):
        self.bin = tempfile.mkdtemp(prefix="plaxit-docs-bin-")
        for name in PROGRAMS:
            os.symlink(os.path.abspath(getattr(support.ARGS, name.replace("-", "_"))),
                       os.path.join(self.bin, name))
        self.work = tempfile.mkdtemp(prefix="plaxit-docs-")

    def tearDown(self):
        shutil.rmtree(self.bin, True)
        shutil.rmtree(self.work, True)

    def run_lines(self, where, lines):
        for name in os.listdir(self.work):
            os.remove(os.path.join(self.work, name))
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), self.work)
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"])
        for line in lines:
            words = line.split()
            writes_fresh = (words[0] in ("plaxit", "plaxit-set") and "dock.level" in words and
                            "-o" not in words and "--again" not in words)
            if writes_fresh and os.path.exists(os.path.join(self.work, "dock.level.plaxed")):
                os.remove(os.path.join(self.work, "dock.level.plaxed"))
            # A line that goes on from an earlier call's copy, in prose
            # before any example made one, starts from the level as it is.
            copy = os.path.join(self.work, "dock.level.plaxed")
            if "dock.level.plaxed" in words and not os.path.exists(copy):
                shutil.copy(os.path.join(self.work, "dock.level"), copy)
            done = subprocess.run(["bash", "-o", "pipefail", "-c", line], cwd=self.work,
                                  env=env, stdin=subprocess.DEVNULL, capture_output=True)
            self.assertEqual(0, done.returncode, "%s: %r\n%s" % (where, line, done.stderr))

    def test_help_texts(self):
        for name in PROGRAMS[1:]:
            done = subprocess.run([getattr(support.ARGS, name.replace("-", "_")), "--help"],
                                  capture_output=True, text=True)
            self.run_lines(name + " --help", command_lines(done.stdout))
        self.assertIn("dock.level", done.stdout)

    def test_manual_pages(self):
        for name in PROGRAMS:
            with open(os.path.join(ARGS.source, name + ".1"), encoding="utf-8") as page:
                text = page.read()
            footer = text.splitlines()[0]
            self.assertIn('"plaxit %s"' % ARGS.version, footer, name + ".1")
            self.run_lines(name + ".1", command_lines(text, roff=True))

    def test_every_option_is_documented(self):
        # Each option --help names is in the manual page's OPTIONS and in
        # the README or a guide of docs/; each the manual page lists under
        # OPTIONS is in --help. plaxit's own --help keeps its designed text,
        # which names no option.
        readme = "\n".join(text for _, text in documents())
        for name in PROGRAMS[1:]:
            done = subprocess.run([getattr(support.ARGS, name.replace("-", "_")), "--help"],
                                  capture_output=True, text=True)
            helped = set(OPTION.findall(done.stdout))
            with open(os.path.join(ARGS.source, name + ".1"), encoding="utf-8") as page:
                text = page.read().replace("\\-", "-")
            options = text.split(".SH OPTIONS", 1)[1].split("\n.SH ", 1)[0]
            listed = set()
            for entry in re.findall(r"^\.TP\n(.*)$", options, re.M):
                listed |= set(OPTION.findall(entry))
            self.assertEqual(set(), helped - listed, name + ": in --help, not in OPTIONS")
            self.assertEqual(set(), listed - helped, name + ": in OPTIONS, not in --help")
            self.assertEqual(set(), {o for o in helped if o.startswith("--") and o not in readme},
                             name + ": in --help, not in README.md or docs/*.md")
            synopsis = text.split(".SH SYNOPSIS", 1)[1].split("\n.SH ", 1)[0]
            self.assertEqual(set(), set(OPTION.findall(synopsis)) - helped,
                             name + ": in the synopsis, not in --help")

    def test_one_version_everywhere(self):
        # The version stands once, in CMakeLists.txt, and comes here as
        # --version; the changelogs and the names in the README and the
        # guides must follow it.
        def read(*path):
            with open(os.path.join(ARGS.source, *path), encoding="utf-8") as f:
                return f.read()
        users = re.findall(r"^## (\d+\.\d+\.\d+) \u2014 (\d{4}-\d\d-\d\d)$",
                           read("CHANGELOG.md"), re.M)
        debian = re.findall(r"^plaxit \((\d+\.\d+\.\d+)\) ", read("packaging", "debian",
                                                                     "changelog"), re.M)
        self.assertEqual(ARGS.version, users[0][0], "CHANGELOG.md's newest release")
        self.assertEqual([v for v, _ in users], debian,
                         "CHANGELOG.md and the Debian changelog name other releases")
        for document, text in documents():
            for name in (r"plaxit_(\S+)_amd64\.deb", r"plaxit-(\S+)-windows-x86_64\.zip",
                         r"prints `plaxit (\S+)`", r"`--version` prints\n?`plaxit (\S+)`"):
                for found in re.findall(name, text):
                    self.assertEqual(ARGS.version, found, "%s: %s" % (document, name))
        for program in PROGRAMS:
            done = subprocess.run([getattr(support.ARGS, program.replace("-", "_")),
                                   "--version"], capture_output=True, text=True)
            self.assertEqual("%s %s\n" % (program, ARGS.version), done.stdout)

    def test_readme_and_guides(self):
        # Each document's lines in order, from the level as bundled, as a
        # reader tries one document.
        found = documents()
        self.assertIn(os.path.join("docs", "guide.md"), [name for name, _ in found])
        for name, text in found:
            with self.subTest(document=name):
                self.run_lines(name, command_lines(text))


if __name__ == "__main__":
    import argparse
    rest = support.parse_arguments()
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    ARGS, rest = parser.parse_known_args(rest[1:])
    unittest.main(argv=[sys.argv[0]] + rest)
