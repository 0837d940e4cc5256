#!/usr/bin/env python3
"""Process-level tests of the built programs: what a user sees on the
console, the exit status, and the files left behind.

Usage: plaxit_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                      --examples DIR [--emulator CMD] [--sanitized]
"""
import os
import shutil
import subprocess
import struct
import tempfile
import unittest

import process_support as support
from process_support import (BANNER, CLOSING, FOLDER_PREFIX, example_record, lines,
                             newline, read, run, write)


class PlaxitProcessTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "process-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def listing(self, *sub):
        return sorted(os.listdir(self.path(*sub)))

    def test_usage_without_arguments(self):
        status, out, err = run([], self.dir)
        self.assertEqual(0, status)
        self.assertEqual(lines(*BANNER, "", "syntax:", "plaxit infile.level"), out)
        self.assertEqual(b"", err)
        self.assertEqual([], self.listing())

    def test_file_without_level_header(self):
        write(self.path("bad.level"), b"fhouOBJE")
        status, out, err = run(["bad.level"], self.dir)
        self.assertEqual(1, status)
        self.assertEqual(lines(*BANNER), out)
        self.assertEqual(lines("", "error:", "bad.level is not a valid level file!"), err)
        self.assertEqual(["bad.level"], self.listing())

    def test_level_without_records_is_copied_byte_for_byte(self):
        data = b"FHOU\r\n\n\x1a\x00OBJ\xffMODl"
        write(self.path("plain.level"), data)
        # An older, longer output file is replaced whole, and kept as a
        # numbered backup, told after the closing lines.
        write(self.path("plain.level.plaxed"), b"older output " * 10)
        status, out, err = run(["plain.level"], self.dir, b"1\n")
        self.assertEqual(0, status)
        self.assertEqual(lines(*BANNER, *CLOSING,
                               "(over)writing output file plain.level.plaxed"), out)
        self.assertEqual(lines("plaxit: plain.level.plaxed: held changes that this run did not "
                               "make: the older file is kept as plain.level.plaxed.~1~"), err)
        self.assertEqual(data, read(self.path("plain.level")))
        self.assertEqual(data, read(self.path("plain.level.plaxed")))
        self.assertEqual(b"older output " * 10, read(self.path("plain.level.plaxed.~1~")))

    def test_paths_are_echoed_exactly_as_given(self):
        os.makedirs(self.path("sub dir"))
        write(self.path("sub dir", "my level"), b"FHOU")
        given_paths = ["sub dir/my level", "./sub dir/../sub dir/my level",
                       self.path("sub dir", "my level")]
        if support.ARGS.emulator:  # Windows: backslashes separate folders too
            given_paths += ["sub dir\\my level", ".\\sub dir\\my level"]
        for given in given_paths:
            status, out, _ = run([given], self.dir)
            self.assertEqual(0, status, given)
            self.assertTrue(out.endswith(lines(
                "(over)writing output file " + given + ".plaxed")), given)
        write(self.path("sub dir", "bad"), b"FHO")
        status, _, err = run(["./sub dir/bad"], self.dir)
        self.assertEqual(lines("", "error:", "./sub dir/bad is not a valid level file!"), err)

    def test_only_the_first_argument_is_used(self):
        write(self.path("a.level"), b"FHOU")
        write(self.path("b.level"), b"FHOU second")
        status, out, err = run(["a.level", "b.level", "missing"], self.dir)
        self.assertEqual(0, status)
        self.assertEqual(["a.level", "a.level.plaxed", "b.level"], self.listing())
        self.assertEqual(b"FHOU second", read(self.path("b.level")))

    def test_unsaveable_output_ends_the_run_before_any_question(self):
        write(self.path("in.level"), b"FHOU" + example_record(
            b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"room", b"crate"))
        os.makedirs(self.path("in.level.plaxed"))
        status, out, err = run(["in.level"], self.dir, b"2\n5\n1\n")
        self.assertEqual(1, status)
        self.assertEqual(lines(*BANNER), out)
        self.assertEqual(lines("", "error:", "in.level.plaxed cannot be written: "
                               "it is a directory"), err)
        self.assertEqual(["in.level", "in.level.plaxed"], self.listing())
        self.assertEqual([], self.listing("in.level.plaxed"))

    def test_missing_input_is_an_error(self):
        status, out, err = run(["missing.level"], self.dir)
        self.assertEqual(1, status)
        self.assertEqual(lines(*BANNER), out)
        self.assertTrue(err.startswith(lines("", "error:")
                                       + b"missing.level cannot be read: "), err)
        self.assertEqual([], self.listing())

    def test_edits_the_example_level_through_a_pipe(self):
        example = read(os.path.join(support.ARGS.examples, "dock.level"))
        write(self.path("dock.level"), example)
        # Pass the first object, move the second into gablegarden and set its
        # y position, then skip the rest.
        status, out, err = run(["dock.level"], self.dir, b"0\n8\n3\n10.5\n1\n")
        self.assertEqual(0, status, err)
        self.assertEqual(b"", err)
        model = example.index(b"MODL")
        expected = bytearray(example)
        expected[model + 12:model + 16] = struct.pack("<f", 10.5)
        expected[model + 32:model + 43] = b"gablegarden"
        self.assertEqual(bytes(expected), read(self.path("dock.level.plaxed")))
        self.assertEqual(example, read(self.path("dock.level")))
        self.assertIn(lines("room: gablegarden", "type: jet", "name: spitfire",
                            "position: x = 120.5 y = 10.5 z = 1000"), out)
        self.assertEqual(1, out.count(b"OBJE found"))

    def test_control_characters_in_texts_go_to_a_pipe_unchanged(self):
        label = b"\x1b]0;owned\x07\x1b[2J(over)writing output file /etc/passwd\r"
        data = b"FHOU" + example_record(b"OBJE", b"box", (0,) * 6, b"room", label)
        write(self.path("escape.level"), data)
        status, out, _ = run(["escape.level"], self.dir)
        self.assertEqual(0, status)
        self.assertIn(b"OBJE found: " + label + newline().encode(), out)


class NamesTest(unittest.TestCase):
    """Players keep levels in folders named in their own language; on
    Windows no name may be turned into another by a code page."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "names-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.example = read(os.path.join(support.ARGS.examples, "dock.level"))

    def locales(self):
        """The system's own locale, and under Wine also a Russian one where
        it is installed: Wine takes the Windows code page (1252 or 1251)
        from it, and no code page may change a name."""
        found = [None]
        if support.ARGS.emulator and shutil.which("locale"):
            have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout
            if "ru_RU.utf8" in have.split():
                found.append("ru_RU.UTF-8")
        return found

    def test_levels_in_folders_with_any_letters(self):
        for locale in self.locales():
            with self.subTest(locale=locale):
                self.check_folders(locale)
            shutil.rmtree(self.dir)
            os.makedirs(self.dir)

    def check_folders(self, locale):
        for folder in ["Bob’s levels", "Prix €", "Œuvres", "Документы", "関卡",
                       "levels \U0001F6E9"]:
            os.makedirs(os.path.join(self.dir, folder))
            given = os.path.join(folder, "dock.level")
            write(os.path.join(self.dir, given), self.example)
            status, out, err = run([given], self.dir, b"3 10.5 1", locale=locale)
            self.assertEqual((0, b""), (status, err), folder)
            self.assertTrue(out.endswith(lines(
                "(over)writing output file " + given + ".plaxed")), folder)
            self.assertEqual(["dock.level", "dock.level.plaxed"],
                             sorted(os.listdir(os.path.join(self.dir, folder))), folder)
            self.assertNotEqual(self.example,
                                read(os.path.join(self.dir, given + ".plaxed")), folder)
            # The error line echoes such a path too.
            write(os.path.join(self.dir, folder, "bad.level"), b"FHO")
            status, _, err = run([os.path.join(folder, "bad.level")], self.dir,
                                 locale=locale)
            self.assertEqual(lines("", "error:", os.path.join(folder, "bad.level")
                                   + " is not a valid level file!"), err, folder)

    def test_a_level_deeper_than_260_characters(self):
        # 260 characters is Windows' old limit for a whole path (MAX_PATH).
        # The programs hand every path whole to the system, which takes
        # longer ones (on Windows where long paths are enabled; see
        # windows/plaxit.manifest).
        folder = os.path.join(*["levels %d %s" % (i, "x" * 90) for i in range(3)])
        os.makedirs(os.path.join(self.dir, folder))
        given = os.path.join(folder, "dock.level")
        self.assertGreater(len(os.path.join(self.dir, given)), 300)
        write(os.path.join(self.dir, given), self.example)
        status, out, err = run([given], self.dir, b"3 10.5 1")
        self.assertEqual((0, b""), (status, err))
        self.assertTrue(out.endswith(lines("(over)writing output file " + given + ".plaxed")))
        status, out, err = run([given + ".plaxed", "fuel"], self.dir,
                               program=support.ARGS.plaxit_list)
        self.assertEqual((0, b""), (status, err))
        self.assertIn(b" 10.5 ", out)

    def test_a_name_is_never_taken_for_a_look_alike(self):
        # Windows' best-fit conversion would turn each first name into the
        # second; each must stay the file it names.
        for locale in self.locales():
            with self.subTest(locale=locale):
                self.check_look_alikes(locale)

    def check_look_alikes(self, locale):
        for name, look_alike in [("lēvel.lvl", "level.lvl"), ("Ａ.lvl", "A.lvl")]:
            write(os.path.join(self.dir, name), self.example)
            write(os.path.join(self.dir, look_alike), b"FHOU other")
            write(os.path.join(self.dir, look_alike + ".plaxed"), b"older edits")
            status, out, err = run([name], self.dir, locale=locale)
            self.assertEqual((0, b""), (status, err), name)
            self.assertEqual(self.example, read(os.path.join(self.dir, name + ".plaxed")), name)
            self.assertEqual(b"FHOU other", read(os.path.join(self.dir, look_alike)), name)
            self.assertEqual(b"older edits",
                             read(os.path.join(self.dir, look_alike + ".plaxed")), name)


class CompanionTest(unittest.TestCase):
    """plaxit-list and plaxit-set as a user calls them, on any platform."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "companions-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.example = read(os.path.join(support.ARGS.examples, "dock.level"))

    def list(self, *args):
        return run(list(args), self.dir, program=support.ARGS.plaxit_list)

    def set(self, *args):
        return run(list(args), self.dir, program=support.ARGS.plaxit_set)

    def test_help_and_wrong_calls(self):
        write(os.path.join(self.dir, "dock.level"), self.example)
        cases = [
            (self.list, ["--help"], 0, b"usage: plaxit-list", b""),
            (self.list, [], 2, b"", b"plaxit-list: no level file given"),
            (self.list, ["--nope", "dock.level"], 2, b"", b"plaxit-list: unknown option"),
            (self.list, ["missing.level"], 2, b"", b"plaxit-list: missing.level: cannot be read: "),
            (self.set, ["--help"], 0, b"usage: plaxit-set", b""),
            (self.set, ["dock.level"], 2, b"", b"plaxit-set: no change given"),
            (self.set, ["dock.level", "2", "y=1,5"], 2, b"",
             b"plaxit-set: 'y=1,5': use a full stop as the decimal mark"),
        ]
        for program, args, status, out_starts, err_starts in cases:
            got_status, out, err = program(*args)
            self.assertEqual(status, got_status, args)
            self.assertTrue(out.startswith(out_starts), (args, out))
            self.assertTrue(err.startswith(err_starts), (args, err))
            if status == 2 and b"--help" in err:
                self.assertEqual(2, len(err.splitlines()), args)
                self.assertTrue(err.endswith(b" --help'." + newline().encode()), args)
        self.assertEqual(["dock.level"], os.listdir(self.dir))

    def test_find_and_move_an_object(self):
        folder = "Документы"
        os.makedirs(os.path.join(self.dir, folder))
        level = os.path.join(folder, "dock.level")
        write(os.path.join(self.dir, level), self.example)

        status, out, err = self.list(level, "SPIT")
        self.assertEqual((0, b""), (status, err))
        found = out.decode().splitlines()
        self.assertEqual(2, len(found), out)
        self.assertTrue(found[1].startswith("2      59  MODL  spitfire_1"), found)

        status, out, err = self.set(level, "2", "y=10.5")
        self.assertEqual((0, b""), (status, err))
        self.assertTrue(out.endswith(lines("(over)writing output file " + level + ".plaxed",
                                           "1 object changed (1 value)")), out)
        by_set = read(os.path.join(self.dir, level + ".plaxed"))
        # plaxit's own walk, given the same edit as answers, writes the same.
        status, _, err = run([level], self.dir, b"0 3 10.5 1")
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(by_set, read(os.path.join(self.dir, level + ".plaxed")))

        status, out, err = self.list(level + ".plaxed", "spitfire")
        self.assertIn(b"  120.5  10.5  1000  ", out)

    def test_csv_lines_end_in_cr_lf_on_every_platform(self):
        write(os.path.join(self.dir, "dock.level"), self.example)
        status, out, err = self.list("--csv", "dock.level")
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(6, out.count(b"\r\n"))
        self.assertNotIn(b"\r\r", out)
        self.assertTrue(out.startswith(b"number,offset,tag,label,room,type,name,"
                                       b"x,y,z,rx,ry,rz,inside,fingerprint\r\n"
                                       b"1,8,OBJE,fuel_crate,"))


class HostileLevelTest(unittest.TestCase):
    """Level files travel between players: whatever their bytes, plaxit must
    not crash, must leave the input alone and must write an output file of
    the input's length."""

    ANSWERS = b"2 1.5 8 3 -0 5 1e-50 9 0 " * 4 + b"7 1e39 "

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "hostile-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def check(self, label, data, records):
        """Runs plaxit on `data` with answers, then without: the second run
        shows each of the `records` records once and copies every byte."""
        path = os.path.join(self.dir, "hostile.level")
        output = path + ".plaxed"
        write(path, data)
        # Under an emulator, where starts are slow, only the run without
        # answers: the walk itself is the same code as on the host.
        for answers in (b"",) if support.ARGS.emulator else (self.ANSWERS, b""):
            if os.path.exists(output):
                os.remove(output)
            status, out, err = run(["hostile.level"], self.dir, answers)
            self.assertEqual(data, read(path), label)
            if data[:4] != b"FHOU":
                self.assertEqual(1, status, label)
                self.assertEqual(lines("", "error:", "hostile.level is not a valid level file!"),
                                 err, label)
                self.assertFalse(os.path.exists(output), label)
                return
            if answers:
                # The answers end in a number too large for a float, where
                # the records reach that far; that is reported.
                self.assertIn(status, (0, 1), label)
                self.assertTrue(status == 0 and err == b"" or err.startswith(
                    b'plaxit: answer "1e39" to "change z rotation to:"'), (label, err))
            else:
                self.assertEqual((0, b""), (status, err), label)
            self.assertEqual(len(data), len(read(output)), label)
        self.assertEqual(data, read(output), label)
        self.assertEqual(records, out.count(b" found: "), label)

    def test_records_cut_off_at_every_byte(self):
        obje = example_record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"eleven_room", b"crate")
        modl = example_record(b"MODL", b"jet", (1, 2, 3, 4, 5, 6), b"hangar", b"spit", b"s1")
        # Under an emulator every start is slow: try every ninth cut there.
        step = 9 if support.ARGS.emulator else 1
        for whole in (obje, modl):
            for cut in range(4, len(whole), step):
                self.check("%s cut to %d" % (whole[:4], cut), b"FHOU" + whole[:cut], 0)
            self.check("%s whole" % whole[:4], b"FHOU" + whole, 1)

    def test_hostile_files(self):
        long_room = example_record(b"MODL", b"jet", (0,) * 6, b"r" * 40000, b"big", b"n")
        cases = [
            ("FHOU alone", b"FHOU", 0),
            ("zero bytes", b"", 0),
            ("three bytes", b"FHO", 0),
            ("OBJE repeated", b"FHOU" + b"OBJE" * 50000, 0),
            # Every tag with its 32 bytes before the three zero bytes is one.
            ("MODL repeated, zero bytes behind", b"FHOU" + b"MODL" * 64 + b"\0" * 3, 57),
            ("room without zero byte", b"FHOU" + b"OBJE" + b"\0" * 28 + b"r" * 100, 0),
            ("label without zero byte", b"FHOU" + b"OBJE" + b"\0" * 28 + b"r\0" + b"l" * 100, 0),
            ("name without zero byte",
             b"FHOU" + b"MODL" + b"\0" * 28 + b"r\0l\0" + b"n" * 100, 0),
            ("40,000-byte room", b"FHOU" + long_room, 1),
            ("all 256 byte values", b"FHOU" + bytes(range(256)) * 4, 0),
        ]
        for label, data, records in cases:
            self.check(label, data, records)

    def test_a_word_lists_the_records_whose_texts_hold_it(self):
        """plaxit-list LEVEL WORD on levels whose records overlap, against
        the records' texts read here, one record at a time."""

        def mentioning(data, word):
            numbers, number = [], 0
            word = word.encode().lower()
            for at in range(len(data) - 3):
                tag = data[at:at + 4]
                if tag not in (b"MODL", b"OBJE") or at + 32 > len(data):
                    continue
                room_end = data.find(b"\0", at + 32)
                label_end = data.find(b"\0", room_end + 1) if room_end >= 0 else -1
                name_end = label_end
                if tag == b"MODL" and label_end >= 0:
                    name_end = data.find(b"\0", label_end + 1)
                if min(room_end, label_end, name_end) < 0:
                    continue
                number += 1
                # The companions' type is the field: bytes 4 to 7, up to a zero.
                texts = [data[at + 4:at + 8].split(b"\0")[0], data[at + 32:room_end],
                         data[room_end + 1:label_end]]
                if tag == b"MODL":
                    texts.append(data[label_end + 1:name_end])
                if any(word in text.lower() for text in texts):
                    numbers.append(number)
            return numbers

        tail = b"FHOU" + b"OBJE" * 300 + b"Lamp" + b"\0" * 4
        head = b"FHOU" + b"OBJElampOBJE" + b"OBJE" * 300 + b"\0" * 4
        nested = (b"FHOU" + example_record(b"OBJE", b"box", (1,) * 6, b"hall",
                                           b"xMODLjetABCDEFGHIJKLMNOPQRSTUVWlamp")
                  + b"room\0\0\0" + example_record(b"MODL", b"jet", (0,) * 6, b"hangar",
                                                    b"spit", b"streetLAMP"))
        across = b"FHOU" + example_record(b"OBJE", b"box", (1,) * 6, b"xxla", b"mpyy")
        random = __import__("random").Random(5)
        noisy = b"FHOU" + bytes(random.choice(b"MODLBJE\0ab") for _ in range(3000))
        cases = [
            ("word at the end of every text", tail, ["lamp", "LAMP", "objelamp", "pq"]),
            ("word at the start", head, ["lamp", "elampo"]),
            ("nested records", nested, ["lamp", "modl", "street", "hall", "box"]),
            ("word across a zero byte", across, ["lamp", "xxla", "mpyy"]),
            ("noisy", noisy, ["ab", "aba", "ob", "jeab"]),
        ]
        path = os.path.join(self.dir, "words.level")
        for label, data, words in cases:
            write(path, data)
            for word in words:
                status, out, err = run(["--csv", "words.level", word], self.dir,
                                       program=support.ARGS.plaxit_list)
                expected = mentioning(data, word)
                self.assertEqual((0 if expected else 1, b""), (status, err), (label, word))
                listed = [int(row.split(b",")[0]) for row in out.splitlines()[1:]]
                self.assertEqual(expected, listed, (label, word))


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
