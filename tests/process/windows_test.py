#!/usr/bin/env python3
"""What only the Windows build meets, under Wine: names as Windows means
them, level texts redirected byte for byte, and every line in one encoding
whatever the code page (UTF-8 when redirected, UTF-16 on a console).

Usage: windows_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                       --plaxit-map PATH --examples DIR --emulator CMD
"""
import os
import pty
import select
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

import process_support as support
import shell_words
from process_support import (FOLDER_PREFIX, command_for, example_record, lines, read, run,
                             write)


def russian_locale():
    """The locale that makes Wine use the Cyrillic code page (1251), where
    it is installed."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return "ru_RU.UTF-8" if "ru_RU.utf8" in have else None


class WindowsTest(unittest.TestCase):
    def setUp(self):
        if not support.ARGS.emulator:
            self.skipTest("Windows only")
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "windows-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.example = read(os.path.join(support.ARGS.examples, "dock.level"))

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def test_a_trailing_dot_or_space_names_the_same_level(self):
        # Windows drops them when it opens "dock.level." or "dock.level ":
        # the copy must be the dock.level.plaxed of dock.level.
        for given in ("dock.level.", "dock.level ", "dock.level. ."):
            write(self.path("dock.level"), self.example)
            status, out, err = run([given], self.dir, b"3 10.5 1")
            self.assertEqual((0, b""), (status, err), given)
            self.assertTrue(out.endswith(lines("(over)writing output file dock.level.plaxed")),
                            out[-80:])
            # The walk wrote dock.level.plaxed: --force starts again from the level.
            status, _, err = run(["--force", given, "5", "x=12"], self.dir,
                                 program=support.ARGS.plaxit_set)
            self.assertEqual(0, status, given)
            self.assertIn(b"dock.level.plaxed held changes that", err, given)
            status, _, err = run([given], self.dir, program=support.ARGS.plaxit_map)
            self.assertEqual((0, b""), (status, err), given)
            self.assertEqual(["dock.level", "dock.level.plaxed", "dock.level.svg"],
                             sorted(os.listdir(self.dir)), given)
            for name in os.listdir(self.dir):
                os.remove(self.path(name))

    def test_level_texts_reach_a_file_byte_for_byte(self):
        labels = [b"two\r\nlines", b"lf\nonly", b"cr\ronly", b"end\x1a"]
        level = b"FHOU" + b"".join(
            example_record(b"OBJE", b"box", (i, 0, 0, 0, 0, 0), b"room", label)
            for i, label in enumerate(labels))
        write(self.path("texts.level"), level)
        status, out, _ = run(["texts.level"], self.dir)
        self.assertEqual(0, status)
        for label in labels:
            # The program's own line ends are CR LF; the label's bytes stay.
            self.assertIn(b"OBJE found: " + label + b"\r\nroom: room\r\n", out)
        status, out, _ = run(["texts.level"], self.dir, program=support.ARGS.plaxit_list)
        self.assertEqual(0, status)
        for label in labels:
            self.assertIn(b"  " + label + b"  ", out)
        # Data formats have the same bytes on every system and destination.
        status, svg_out, _ = run(["-o", "-", "texts.level"], self.dir,
                                 program=support.ARGS.plaxit_map)
        self.assertEqual(0, status)
        run(["-o", "texts.svg", "texts.level"], self.dir, program=support.ARGS.plaxit_map)
        self.assertEqual(read(self.path("texts.svg")), svg_out)
        self.assertNotIn(b"\r", svg_out)
        json_out = run(["--json", "texts.level"], self.dir, program=support.ARGS.plaxit_list)[1]
        self.assertNotIn(b"\r\n", json_out.replace(b"\\r\\n", b""))

    def test_every_line_is_utf8_when_redirected_under_the_cyrillic_code_page(self):
        locale = russian_locale()
        if locale is None:
            self.skipTest("no Russian locale installed")
        folder = "Документы"
        os.makedirs(self.path(folder, "dock.level.plaxed"))
        write(self.path(folder, "dock.level"), self.example)
        missing = os.path.join(folder, "нет.level")
        cases = [
            (support.ARGS.plaxit, [missing], folder + "\\нет.level cannot be read: ".replace(
                "\\", os.sep)),
            (support.ARGS.plaxit, [os.path.join(folder, "dock.level")],
             os.path.join(folder, "dock.level.plaxed") + " cannot be written: it is a directory"),
            (support.ARGS.plaxit_set, [os.path.join(folder, "dock.level"), "5", "у=1"],
             "plaxit-set: 'у=1': unknown field 'у'"),
            (support.ARGS.plaxit_list, [os.path.join(folder, "dock.level"), "слово", "лишнее"],
             "plaxit-list: too many arguments from 'лишнее' on"),
            (support.ARGS.plaxit_list, [missing], "plaxit-list: " + missing + ": cannot be read: "),
        ]
        for program, args, expected in cases:
            status, _, err = run(args, self.dir, program=program, locale=locale)
            self.assertNotEqual(0, status, args)
            text = err.decode("utf-8", errors="strict")
            self.assertIn(expected, text, args)
            # The system's reason follows, in UTF-8 as well.
            if "cannot be read: " in expected:
                reason = text.split("cannot be read: ", 1)[1].strip()
                self.assertTrue(reason, text)

    def test_a_console_window_shows_every_letter(self):
        locale = russian_locale()
        if locale is None:
            self.skipTest("no Russian locale installed")
        # On a terminal, Wine gives the program a console of its own, and
        # draws it in the terminal's UTF-8.
        missing = os.path.join("Документы", "нет.level")
        env = dict(os.environ, LC_ALL=locale)
        command = command_for([missing], program=support.ARGS.plaxit_list)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.dir)
            os.execvpe(command[0], command, env)
        screen = b""
        deadline = time.time() + 60
        while time.time() < deadline:
            ready, _, _ = select.select([fd], [], [], 1)
            if not ready:
                continue
            try:
                data = os.read(fd, 4096)
            except OSError:
                break
            if not data:
                break
            screen += data
            # Alone on its console window, the program waits for Enter.
            if b"Press Enter" in screen:
                os.write(fd, b"\r")
        os.waitpid(pid, 0)
        text = screen.decode("utf-8", errors="replace")
        self.assertIn("нет.level", text)
        self.assertIn("cannot be read:", text)

    def test_the_pages_commands_for_cmd_run_as_typed(self):
        # The page's cmd words for hostile names (shell_words.py), typed
        # into Wine's cmd as a player types them, in the folder of
        # plaxit-set.exe: each edits its level, nothing else runs. The
        # levels stand where the table has them, on drive C: of Wine's
        # prefix.
        level = b"FHOU" + example_record(b"OBJE", b"box", (1, 2, 3, 0, 0, 0), b"yard", b"crate")
        edited = b"FHOU" + example_record(b"OBJE", b"box", (5, 2, 3, 0, 0, 0), b"yard", b"crate")
        write(self.path("crate.level"), level)
        status, out, _ = run(["--csv", "crate.level"], self.dir, program=support.ARGS.plaxit_list)
        self.assertEqual(0, status)
        fingerprint = out.decode().split("\r\n")[1].split(",")[-1]
        prefix = shlex.split(support.ARGS.emulator)[-1]
        drive = os.path.join(prefix, "drive_c")
        if not os.path.isdir(drive):
            self.skipTest("no drive C: in " + prefix)
        for path, cmd, _, agrees in shell_words.WINDOWS_PATHS:
            if not agrees:
                continue
            parts = path[3:].split("\\")
            self.addCleanup(shutil.rmtree, os.path.join(drive, parts[0]), True)
            linux = os.path.join(drive, *parts)
            os.makedirs(os.path.dirname(linux), exist_ok=True)
            write(linux, level)
            line = "plaxit-set.exe %s 1@%s x=5" % (cmd, fingerprint)
            done = subprocess.run(command_for([], program="cmd"),
                                  cwd=os.path.dirname(os.path.abspath(support.ARGS.plaxit_set)),
                                  input=(line + "\r\nexit\r\n").encode("ascii"),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            self.assertTrue(os.path.exists(linux + ".plaxed"), (line, done.stderr))
            self.assertEqual(read(linux + ".plaxed"), edited, line)
            self.assertEqual(read(linux), level, line)


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
