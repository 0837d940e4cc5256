#!/usr/bin/env python3
"""Runs the commands of the players' guide (windows/README.txt) under Wine,
as a player would type them in the plaxit folder, with the guide's
C:\\Games\\Airfix Dogfighter\\levels mapped to a test folder: every
plaxit*.exe line in the order the guide gives them, and its batch file.
Also checks that the guide is plain ASCII.

Usage: guide_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                     --plaxit-map PATH --examples DIR --emulator CMD
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import process_support as support
from process_support import command_for, read, write

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "windows",
                     "README.txt")
GAME_LEVELS = "C:\\Games\\Airfix Dogfighter\\levels"
# A command line of the guide: a program and its arguments (the list of
# the folder's files puts more spaces behind a program's name).
COMMAND = re.compile(r"^  ((?:\.\\)?plaxit(?:-list|-set|-map)?\.exe [^ ].*)$")


def windows_path(path):
    """A Linux path as Wine's drive Z: shows it."""
    return "Z:" + path.replace("/", "\\")


class GuideTest(unittest.TestCase):
    def setUp(self):
        if not support.ARGS.emulator:
            self.skipTest("the guide's commands are Windows commands")
        # The batch file is saved as ANSI, as the guide asks for folders
        # with other letters: the test's folders keep to ASCII.
        self.dir = tempfile.mkdtemp(prefix="plaxit-guide-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.folder = os.path.join(self.dir, "plaxit")
        self.levels = os.path.join(self.dir, "Games", "levels")
        os.makedirs(self.folder)
        os.makedirs(self.levels)
        for program in (support.ARGS.plaxit, support.ARGS.plaxit_list, support.ARGS.plaxit_set,
                        support.ARGS.plaxit_map):
            shutil.copy(program, self.folder)
        self.example = read(os.path.join(support.ARGS.examples, "dock.level"))
        # Where the guide says the files are: the level in the plaxit folder,
        # and in the game's folder for the whole paths.
        write(os.path.join(self.folder, "dock.level"), self.example)
        write(os.path.join(self.levels, "dock.level"), self.example)
        self.guide = read(GUIDE).decode("ascii")

    def run_cmd(self, script, answers=b""):
        """Runs `script` as a batch file in the plaxit folder."""
        script = script.replace(GAME_LEVELS, windows_path(self.levels))
        write(os.path.join(self.folder, "run.cmd"), script.replace("\n", "\r\n").encode("ascii"))
        done = subprocess.run(command_for(["/c", "run.cmd"], program="cmd"), cwd=self.folder,
                              input=answers, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=120)
        return done.returncode, done.stdout, done.stderr

    def list_of(self, level):
        _, out, _ = self.run_cmd("@echo off\nplaxit-list.exe " + level + "\n")
        return out

    def test_every_command_of_the_guide_runs(self):
        # The answers file, as the guide shows it.
        answers = re.search(r"\n\n  3\n  10\.5\n  1\n", self.guide)
        self.assertIsNotNone(answers)
        write(os.path.join(self.folder, "answers.txt"), b"3\r\n10.5\r\n1\r\n")
        commands = [m.group(1) for m in map(COMMAND.match, self.guide.splitlines()) if m]
        self.assertGreater(len(commands), 15)
        for command in commands:
            # PowerShell's .\ is Command Prompt's too.
            status, out, err = self.run_cmd("@echo off\n" + command + "\n")
            self.assertIn(status, (0, 1) if command.endswith("dock.level.plaxed jeep") else (0,),
                          (command, out, err))
            self.assertNotIn(b"cannot", err, command)
        # The last commands moved the jeep and mapped the move.
        self.assertIn(b"  12  ", self.list_of("dock.level.plaxed"))
        svg = read(os.path.join(self.folder, "dock.level.plaxed.svg"))
        self.assertEqual(1, svg.count(b'id="move-'))

    def test_the_batch_file_moves_the_jeep(self):
        block = re.search(r"move-jeep\.cmd:\n\n((?:  .*\n)+)", self.guide)
        self.assertIsNotNone(block)
        script = "".join(line[2:] + "\n" for line in block.group(1).splitlines())
        self.assertIn(GAME_LEVELS, script)
        status, out, err = self.run_cmd(script, answers=b"\r\n")
        self.assertEqual(0, status, (out, err))
        self.assertNotIn(b"was not moved", out)
        listing = self.list_of(windows_path(os.path.join(self.levels, "dock.level.plaxed")))
        jeep = [line for line in listing.splitlines() if b"jeep_2" in line]
        self.assertEqual(1, len(jeep), listing)
        self.assertRegex(jeep[0], rb"willys\s+12\s+-7\s+-30\s")
        # The level itself stays as it was.
        self.assertEqual(self.example, read(os.path.join(self.levels, "dock.level")))

    def test_a_path_with_spaces_typed_without_quotes_is_shown_quoted(self):
        # The guide asks for quotes: without them cmd splits the path, and
        # each companion shows the file the pieces name as it is typed.
        folder = os.path.join(self.dir, "Games", "my levels")
        os.makedirs(folder)
        write(os.path.join(folder, "dock 2.level"), self.example)
        level = windows_path(os.path.join(folder, "dock 2.level"))
        hint = b'put quotes around a path with spaces: "' + level.encode("ascii") + b'"\r\n'
        for command in ("plaxit-list.exe %s", "plaxit-set.exe %s 5 x=12", "plaxit-map.exe %s"):
            status, out, err = self.run_cmd("@echo off\n" + command % level + "\n")
            self.assertNotEqual(0, status, command)
            self.assertTrue(err.endswith(hint), (command, err))
        self.assertEqual(["dock 2.level"], os.listdir(folder))

    def test_the_guide_is_plain_ascii_with_examples_on_the_bundled_level(self):
        data = read(GUIDE)
        data.decode("ascii")
        # The jeep is object 5 of the example level; object 4 lies inside 3.
        self.assertNotRegex(self.guide, r"dock\.level\S* 4 [a-z]")
        for line in self.guide.splitlines():
            if line.startswith("  ") and "plaxit" in line and ".exe" in line:
                self.assertRegex(line.strip(), r"^(\.\\|Get-Content .* \| \.\\)?plaxit", line)


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
