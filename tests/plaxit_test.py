#!/usr/bin/env python3
"""Process-level tests of the built plaxit binary: what a user sees on the
console, the exit status, and the files left behind.

Usage: plaxit_test.py --plaxit PATH [--emulator CMD] --examples DIR
With --emulator (a Windows build under Wine) console lines end in CR LF.
"""
import argparse
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ARGS = None

RULE = "=" * 60
BANNER = [
    RULE,
    "WARNING: This is only a quick hack that makes moving objects in Airfix "
    "Dogfighter .level files possible.",
    "It works, but doesn't check for errors, so always keep backup copies of "
    "your level files!",
    RULE,
]
CLOSING = [
    "WARNING: This output file may not work with Airfix Dogfighter!",
    " You have to successfully load&save it at least once in the game's Level "
    "Editor before anything else!",
]


def newline():
    return "\r\n" if ARGS.emulator else "\n"


def lines(*texts):
    """The console text of whole lines, as the platform ends them."""
    return "".join(t + newline() for t in texts).encode()


def run(args, cwd, answers=b""):
    command = shlex.split(ARGS.emulator) if ARGS.emulator else []
    command += [os.path.abspath(ARGS.plaxit)] + args
    done = subprocess.run(command, cwd=cwd, input=answers,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


class PlaxitProcessTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="plaxit-process-")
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
        self.assertEqual(0, status)
        self.assertEqual(lines(*BANNER), out)
        self.assertEqual(lines("", "error:", "bad.level is not a valid level file!"), err)
        self.assertEqual(["bad.level"], self.listing())

    def test_level_without_records_is_copied_byte_for_byte(self):
        data = b"FHOU\r\n\n\x1a\x00OBJ\xffMODl"
        write(self.path("plain.level"), data)
        # An older, longer output file is replaced whole.
        write(self.path("plain.level.plaxed"), b"older output " * 10)
        status, out, err = run(["plain.level"], self.dir, b"1\n")
        self.assertEqual(0, status)
        self.assertEqual(lines(*BANNER, *CLOSING,
                               "(over)writing output file plain.level.plaxed"), out)
        self.assertEqual(b"", err)
        self.assertEqual(data, read(self.path("plain.level")))
        self.assertEqual(data, read(self.path("plain.level.plaxed")))

    def test_paths_are_echoed_exactly_as_given(self):
        os.makedirs(self.path("sub dir"))
        write(self.path("sub dir", "my level"), b"FHOU")
        given_paths = ["sub dir/my level", "./sub dir/../sub dir/my level",
                       self.path("sub dir", "my level")]
        if ARGS.emulator:  # Windows: backslashes separate folders too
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
        example = read(os.path.join(ARGS.examples, "dock.level"))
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


def example_record(*args):
    """One record's bytes, from the generator of the example level."""
    sys.path.insert(0, ARGS.examples)
    from make_example_level import record
    return record(*args)


class HostileLevelTest(unittest.TestCase):
    """Level files travel between players: whatever their bytes, plaxit must
    not crash, must leave the input alone and must write an output file of
    the input's length."""

    ANSWERS = b"2 1.5 8 3 -0 5 1e-50 9 0 " * 4 + b"7 1e39 "

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="plaxit-hostile-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def check(self, label, data, records):
        """Runs plaxit on `data` with answers, then without: the second run
        shows each of the `records` records once and copies every byte."""
        path = os.path.join(self.dir, "hostile.level")
        output = path + ".plaxed"
        write(path, data)
        # Under an emulator, where starts are slow, only the run without
        # answers: the walk itself is the same code as on the host.
        for answers in (b"",) if ARGS.emulator else (self.ANSWERS, b""):
            if os.path.exists(output):
                os.remove(output)
            status, out, err = run(["hostile.level"], self.dir, answers)
            self.assertEqual(data, read(path), label)
            if data[:4] != b"FHOU":
                self.assertEqual(0, status, label)
                self.assertEqual(lines("", "error:", "hostile.level is not a valid level file!"),
                                 err, label)
                self.assertFalse(os.path.exists(output), label)
                return
            self.assertEqual((0, b""), (status, err), label)
            self.assertEqual(len(data), len(read(output)), label)
        self.assertEqual(data, read(output), label)
        self.assertEqual(records, out.count(b" found: "), label)

    def test_records_cut_off_at_every_byte(self):
        obje = example_record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"eleven_room", b"crate")
        modl = example_record(b"MODL", b"jet", (1, 2, 3, 4, 5, 6), b"hangar", b"spit", b"s1")
        # Under an emulator every start is slow: try every ninth cut there.
        step = 9 if ARGS.emulator else 1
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


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--plaxit", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--examples", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
