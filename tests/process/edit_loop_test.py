#!/usr/bin/env python3
"""Process-level tests of the modder's edit loop: plaxit-list's CSV and JSON
as strict readers and spreadsheets take them, and plaxit-set's chained
edits, nudges, dry runs and spreadsheet round trip.

Usage: edit_loop_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                         --examples DIR [--emulator CMD] [--sanitized]
"""
import csv
import io
import json
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

import process_support as support
from process_support import FOLDER_PREFIX, example_record, lines, posix_only, read, run, write


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "edits-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.example = read(os.path.join(support.ARGS.examples, "dock.level"))
        write(self.path("dock.level"), self.example)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def list(self, *args, **kwargs):
        return run(list(args), self.dir, program=support.ARGS.plaxit_list, **kwargs)

    def set(self, *args, answers=b""):
        return run(list(args), self.dir, answers, program=support.ARGS.plaxit_set)


def strict_csv(data):
    """The rows of `data` as Python's strict reader reads them, after a
    strict UTF-8 decoding."""
    text = data.decode("utf-8", errors="strict")
    return list(csv.reader(io.StringIO(text, newline=""), strict=True))


class SpreadsheetTest(Folder):
    def test_a_spreadsheet_round_trip_writes_what_the_same_arguments_write(self):
        status, out, err = self.list("--csv", "dock.level")
        self.assertEqual((0, b""), (status, err))
        rows = strict_csv(out)
        header = rows[0]
        # Three cells changed in a German spreadsheet: ";" as the separator,
        # decimal commas, a byte-order mark, and numbers as it shows them.
        by_number = {row[0]: row for row in rows[1:]}
        by_number["2"][header.index("y")] = "10.5"
        by_number["2"][header.index("room")] = "gablegarden"
        by_number["5"][header.index("x")] = "12"
        by_number["5"][header.index("z")] = "1500000"   # 1.5e+06, unchanged
        german = io.StringIO(newline="")
        writer = csv.writer(german, delimiter=";", lineterminator="\r\n")
        for row in rows:
            writer.writerow([cell.replace(".", ",") if cell[:1].isdigit() or cell[:1] == "-"
                             else cell for cell in row])
        write(self.path("edited.csv"), b"\xef\xbb\xbf" + german.getvalue().encode("utf-8"))

        status, out, err = self.set("--csv", "edited.csv", "-o", "by-csv.level", "dock.level")
        self.assertEqual((0, b""), (status, err))
        self.assertTrue(out.endswith(lines("(over)writing output file by-csv.level",
                                           "2 objects changed (3 values)")), out)
        status, _, err = self.set("-o", "by-arguments.level", "dock.level", "2", "y=10.5",
                                  "room=gablegarden", "5", "x=12")
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(read(self.path("by-arguments.level")), read(self.path("by-csv.level")))
        self.assertNotEqual(self.example, read(self.path("by-csv.level")))

        # The same CSV after that edit describes another level: refused.
        status, out, err = self.set("--csv", "edited.csv", "by-csv.level")
        self.assertEqual(2, status)
        self.assertIn(b"line 3: object 2 of the level is not what this row describes", err)
        self.assertFalse(os.path.exists(self.path("by-csv.level.plaxed")))

        # From standard input, in a dry run: nothing is written.
        status, out, err = self.set("-n", "--csv", "-", "dock.level",
                                    answers=read(self.path("edited.csv")))
        self.assertEqual((0, b""), (status, err))
        self.assertIn(b"(dry run: nothing written", out)
        self.assertFalse(os.path.exists(self.path("dock.level.plaxed")))

    def test_csv_and_json_are_valid_for_strict_readers_whatever_the_level_holds(self):
        labels = [b"Caf\xe9", b"=HYPERLINK(\"http://x\",\"click\")", b"\xe2\x80", b"\x9b2J",
                  b"a\x1b[2J\r\nb", b"tab\there", b"\xc0\xaf", b"@SUM(1)", b"-2+3"]
        level = b"FHOU" + b"".join(
            example_record(b"OBJE", b"box", (i, 0, 0, 0, 0, 0), b"room", label)
            for i, label in enumerate(labels))
        write(self.path("hostile.level"), level)

        status, out, err = self.list("--csv", "hostile.level")
        self.assertEqual((0, b""), (status, err))
        rows = strict_csv(out)
        self.assertEqual(len(labels) + 1, len(rows))
        shown = [row[3] for row in rows[1:]]
        # Bytes that are not UTF-8 in a documented escape, one to one.
        self.assertEqual("Caf\\xE9", shown[0])
        self.assertEqual("\\xE2\\x80", shown[2])
        self.assertEqual("'=HYPERLINK(\"http://x\",\"click\")", shown[1])
        self.assertEqual("'@SUM(1)", shown[7])
        self.assertEqual("'-2+3", shown[8])
        for cell in shown:
            self.assertNotIn(cell[:1], ("=", "+", "-", "@"), cell)

        status, out, err = self.list("--json", "hostile.level")
        self.assertEqual((0, b""), (status, err))
        records = json.loads(out.decode("utf-8", errors="strict"))
        self.assertEqual([i for i in range(len(labels))], [r["x"] for r in records])
        self.assertEqual("Caf\\xE9", records[0]["label"])
        self.assertEqual("a\x1b[2J\r\nb", records[4]["label"])
        self.assertNotIn(b"\x1b", out)
        # The CSV as exported, applied to the same level, changes nothing.
        write(self.path("hostile.csv"), self.list("--csv", "hostile.level")[1])
        status, _, err = self.set("--csv", "hostile.csv", "hostile.level")
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(level, read(self.path("hostile.level.plaxed")))


class RoundTripTest(Folder):
    def test_a_jq_filter_goes_back_through_json(self):
        status, listed, err = self.list("--json", "dock.level")
        self.assertEqual((0, b""), (status, err))
        done = subprocess.run(["jq", 'map(select(.room=="hangar" or .room=="garage") | .x += 100)'],
                              input=listed, stdout=subprocess.PIPE, check=True)
        status, out, err = self.set("--json", "-", "-o", "by-json.level", "dock.level",
                                    answers=done.stdout)
        self.assertEqual((0, b""), (status, err))
        self.assertTrue(out.endswith(lines("2 objects changed (2 values)")), out)
        status, _, err = self.set("-o", "by-arguments.level", "dock.level", "1", "x+=100", "5",
                                  "x+=100")
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(read(self.path("by-arguments.level")), read(self.path("by-json.level")))

    def test_json_as_jq_writes_it(self):
        level = b"FHOU" + b"".join(example_record(
            b"OBJE", b"box", (i, 0, 0, 0, 0, 0), room, b"crate_%d" % i)
            for i, room in enumerate([b"'s-Hertogenbosch", b"=1+1", b"hangar"]))
        write(self.path("towns.level"), level)
        status, listed, err = self.list("--json", "towns.level")
        self.assertEqual((0, b""), (status, err))
        status, _, err = self.set("-q", "-o", "by-arguments.level", "towns.level", "1", "x+=100",
                                  "2", "x+=100", "3", "x+=100")
        self.assertEqual((0, b""), (status, err))

        def jq(*args):
            return subprocess.run(["jq"] + list(args), input=listed, stdout=subprocess.PIPE,
                                  check=True).stdout

        # Texts as JSON holds them, with no CSV guard; an array, a stream of
        # objects (.[] | ...) and JSON Lines (-c) all read alike.
        for name, data in [("an array", jq("map(.x += 100)")),
                           ("a stream of objects", jq(".[] | .x += 100")),
                           ("JSON Lines", jq("-c", ".[] | .x += 100"))]:
            with self.subTest(name):
                if os.path.exists(self.path("out.level")):
                    os.remove(self.path("out.level"))
                status, out, err = self.set("-q", "--json", "-", "-o", "out.level",
                                            "towns.level", answers=data)
                self.assertEqual((0, b"", b""), (status, out, err))
                self.assertEqual(read(self.path("by-arguments.level")),
                                 read(self.path("out.level")))

        # jq's .[] | select(...) that selects nothing: no object, no change.
        status, out, err = self.set("--json", "-", "-o", "out.level", "towns.level",
                                    answers=jq(".[] | select(.x > 100)"))
        self.assertEqual(0, status, err)
        self.assertTrue(out.endswith(lines("0 objects changed (0 values)")), out)

        # Every error in plaxit-set's words, at a line and column.
        cases = [
            (b'[{"number": 1},\n {"number": 2,, "x": 1}]',
             "line 2, column 15: ',' where a key (a text in quotes) was expected"),
            (b'[{"number": 1}', "line 1, column 15: the text ends inside an array"),
            (b'[{"number": 1, "label": "ab', "line 1, column 25: a string without its closing "
                                              "quote"),
            (b'{"number": 1}\n[{"number": 2}]',
             "line 2, column 1: an array after an object; give one array, or objects one "
             "after another"),
            (b'[{"number": 1}]\n[]', "line 2, column 1: more JSON after the array; give one "
                                     "array, or objects one after another"),
            (b'"\\ud800"', "line 1, column 2: \\ud800 without the low surrogate that must "
                           "follow it"),
            (b'[{"number": 1, "x": tru}]', "line 1, column 21: 't' where a value was expected"),
            (b'[{"number": 1, "x": 1e999}]', "line 1, column 21: a number beyond a double"),
            (b'[{"number": 1, "label": "\xff"}]', "line 1, column 26: bytes that are not UTF-8"),
            (b'[{"number": 1, "label": "a\tb"}]',
             "line 1, column 27: a control character inside a string (JSON writes it \\t)"),
        ]
        for data, message in cases:
            with self.subTest(message):
                status, out, err = self.set("--json", "-", "towns.level", answers=data)
                self.assertEqual((2, b""), (status, out))
                self.assertEqual(lines("plaxit-set: -: %s; nothing was written" % message),
                                 err)

    def test_a_fingerprint_of_1_1_0_cannot_land_on_a_twin(self):
        # Two identical boxes at 0,0,0 in one room; then the level gains an
        # object in front, and ammo_crate's old number is fuel_crate's.
        def box(label):
            return example_record(b"OBJE", b"box", (0, 0, 0, 0, 0, 0), b"depot", label)
        before = b"FHOU" + box(b"fuel_crate") + box(b"ammo_crate")
        after = b"FHOU" + example_record(b"OBJE", b"sign", (5, 0, 0, 0, 0, 0), b"yard",
                                         b"gate") + box(b"fuel_crate") + box(b"ammo_crate")
        write(self.path("before.level"), before)
        write(self.path("after.level"), after)

        def older(data, offset):
            """plaxit-list 1.1.0's fingerprint: FNV-1a over the 32 fixed
            bytes and the room, 48 bits."""
            room = data[offset + 32:data.index(b"\0", offset + 32)]
            value = 0xcbf29ce484222325
            for byte in data[offset:offset + 32] + room:
                value = ((value ^ byte) * 0x100000001b3) & 0xffffffffffffffff
            return "x%012x" % (value & 0xffffffffffff)

        status, listed, err = self.list("--json", "before.level")
        self.assertEqual((0, b""), (status, err))
        objects = json.loads(listed)
        for entry in objects:
            entry["fingerprint"] = older(before, entry["offset"])
        ammo = [dict(entry, x=50) for entry in objects if entry["label"] == "ammo_crate"]
        minimal = [{"number": e["number"], "fingerprint": e["fingerprint"], "x": 50} for e in ammo]
        cases = [
            ("as jq passes it on, offset and label kept", json.dumps(ammo), "after.level", 2,
             "entry 1: object 2 of the level is not what this row describes (its offset differs)"),
            ("number, fingerprint and x only", json.dumps(minimal), "after.level", 2,
             "entry 1: the fingerprint is of plaxit-list 1.1.0, which covers neither the "
             "offset nor the label, and the row has not both to check them: list the level "
             "again and make the changes there"),
            ("on the level it was listed from", json.dumps(ammo), "before.level", 0,
             "warning: the fingerprints are of plaxit-list 1.1.0; they were checked with the "
             "rows' offsets and labels, but list the level again before the next changes"),
        ]
        for what, data, level, expected, message in cases:
            with self.subTest(what):
                if os.path.exists(self.path("out.level")):
                    os.remove(self.path("out.level"))
                status, out, err = self.set("-q", "--json", "-", "-o", "out.level", level,
                                            answers=data.encode())
                self.assertEqual((expected, b""), (status, out))
                self.assertIn(("plaxit-set: -: " + message).encode(), err)
                if expected == 0:
                    status, _, err = self.set("-q", "-o", "by-arguments.level", level, "2",
                                              "x=50")
                    self.assertEqual(read(self.path("by-arguments.level")),
                                     read(self.path("out.level")))
                else:
                    self.assertFalse(os.path.exists(self.path("out.level")))

    @posix_only
    def test_standard_input_that_breaks_off_writes_nothing(self):
        # A read of a folder fails (EISDIR) after any rows could have come.
        folder = os.open(self.dir, os.O_RDONLY)
        self.addCleanup(os.close, folder)
        done = subprocess.run(support.command_for(["--csv", "-", "dock.level"], (),
                                                  support.ARGS.plaxit_set),
                              cwd=self.dir, stdin=folder, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(1, done.returncode, done.stderr)
        self.assertIn(b"standard input broke off before its end; nothing was written",
                      done.stderr)
        self.assertFalse(os.path.exists(self.path("dock.level.plaxed")))

    def test_spreadsheet_forms_of_the_file_apply_only_the_edited_cell(self):
        # As LibreOffice saves the two forms after an import with its default
        # separators (comma, semicolon and tab ticked): en-US keeps the comma
        # form; de-DE saves the semicolon form back separated by commas, its
        # decimal commas quoted. Labels that look like numbers come back as
        # numbers. Then a page's partial file, and UTF-16 without a
        # byte-order mark. (Number formats: SpreadsheetFormatsTest.)
        status, out, err = self.list("--csv", "dock.level")
        self.assertEqual((0, b""), (status, err))
        comma = strict_csv(out)
        status, out, err = self.list("--csv=semicolon", "dock.level")
        semicolon = list(csv.reader(io.StringIO(out.decode("utf-8-sig"), newline=""),
                                    delimiter=";", strict=True))
        header = comma[0]
        x = header.index("x")

        def saved(rows, delimiter=","):
            text = io.StringIO(newline="")
            csv.writer(text, delimiter=delimiter, lineterminator="\n").writerows(rows)
            return text.getvalue().encode("utf-8")

        def edited(rows, cell):
            rows = [list(row) for row in rows]
            rows[5][rows[0].index("x")] = cell
            return rows

        partial = [["number", "fingerprint", "x"]] + [
            [row[0], row[header.index("fingerprint")], row[x]] for row in comma[1:]]
        forms = {
            "libreoffice-en-US.csv": saved(edited(comma, "12")),
            "libreoffice-de-DE.csv": saved(edited(semicolon, "12")),
            "page.csv": saved(edited(partial, "12")),
            "cmd-u.csv": saved(edited(comma, "12"), "\t").decode().encode("utf-16-le"),
        }
        status, _, err = self.set("-o", "by-arguments.level", "dock.level", "5", "x=12")
        self.assertEqual((0, b""), (status, err))
        for name, data in forms.items():
            with self.subTest(name):
                write(self.path(name), data)
                status, out, err = self.set("--csv", name, "-o", "out.level", "dock.level")
                self.assertEqual((0, b""), (status, err))
                self.assertTrue(out.endswith(lines("(over)writing output file out.level",
                                                   "1 object changed (1 value)")), out)
                self.assertEqual(read(self.path("by-arguments.level")),
                                 read(self.path("out.level")))


def excel_general(text, width=11):
    """A number cell as Excel's General format shows it in a column `width`
    characters wide: plain with as many decimals as fit, else in exponent
    form ("9.03307E+11", and "2.3566E+14" when narrower)."""
    value = float(text)
    if value != value:
        return text
    def trimmed(cell):
        mantissa, e, exponent = cell.partition("E")
        if "." in mantissa:
            mantissa = mantissa.rstrip("0").rstrip(".")
        return mantissa + e + exponent
    integer_digits = len("%d" % abs(value)) + (value < 0)
    if integer_digits <= width and (abs(value) >= 1e-4 or value == 0):
        return trimmed("%.*f" % (max(0, width - integer_digits - 1), value))
    for decimals in range(width, -1, -1):
        cell = trimmed("%.*E" % (decimals, value))
        if len(cell) <= width:
            return cell
    raise ValueError(text)


def number_format(python_format):
    def show(text):
        value = float(text)
        return text if value != value else python_format % value
    return show


# What a spreadsheet saves for each number cell (x, y, z, rx, ry, rz).
FORMATS = {
    "as listed": lambda text: text,
    "General, 11 characters": excel_general,
    "General, 10 characters": lambda text: excel_general(text, 10),
    "0": number_format("%.0f"),
    "0.0": number_format("%.1f"),
    "0.00": number_format("%.2f"),
    "0.00E+00": number_format("%.2E"),
}


class SpreadsheetFormatsTest(Folder):
    """The CSV saved back as spreadsheets save it under each number format:
    every call ends with exactly the user's edit applied, or with nothing
    written and the cells that may be display rounding named; then
    --keep-rounded applies exactly the edit, and --as-written the rounded
    cells too."""

    def setUp(self):
        super().setUp()
        self.listings = {}  # plaxit-list --csv's rows, by level

    def listed(self, level):
        status, out, err = self.list("--csv", level)
        self.assertEqual((0, b""), (status, err))
        return strict_csv(out)

    def saved_as(self, rows, show, edit, rows_formatted=None, line_end="\r\n",
                 encoding="utf-8"):
        """`rows` with `show` on the number cells (of the objects in
        `rows_formatted`, all when None) and the edit (number, column,
        value) typed into the sheet, as the format shows it."""
        header = rows[0]
        numbers = range(header.index("x"), header.index("rz") + 1)
        out = [header]
        for row in rows[1:]:
            row = list(row)
            if rows_formatted is None or int(row[0]) in rows_formatted:
                for i in numbers:
                    row[i] = show(row[i])
            if row[0] == str(edit[0]):
                row[header.index(edit[1])] = show(edit[2])
            out.append(row)
        text = io.StringIO(newline="")
        csv.writer(text, lineterminator=line_end).writerows(out)
        return text.getvalue().encode(encoding)

    def set(self, *args, answers=b""):
        """As Folder.set, without the warning that an edited object lies
        inside another."""
        status, out, err = super().set(*args, answers=answers)
        return status, out, b"".join(line for line in err.splitlines(True)
                                     if b" lies inside object " not in line)

    def check(self, level, data, edit, rounded, edit_may_be_rounding=False):
        """Applies `data` to `level`: refused naming `rounded` cells (None:
        some) unless 0, then --keep-rounded (applies the edit) and
        --as-written (applies more). An edit that may itself be rounding is
        kept out by the first, and alone applied by the second."""
        write(self.path("edited.csv"), data)
        if os.path.exists(self.path("out.level")):
            os.remove(self.path("out.level"))
        by_arguments = "by-arguments-%s-%d-%s-%s.level" % ((level,) + edit)
        if not os.path.exists(self.path(by_arguments)):
            status, _, err = self.set("-q", "-o", by_arguments, level, str(edit[0]),
                                      "%s=%s" % (edit[1], edit[2]))
            self.assertEqual((0, b""), (status, err))
        by_arguments = read(self.path(by_arguments))
        status, out, err = self.set("-q", "--csv", "edited.csv", "-o", "out.level", level)
        if rounded == 0:
            self.assertEqual((0, b"", b""), (status, out, err))
            self.assertEqual(by_arguments, read(self.path("out.level")))
            return
        self.assertEqual((2, b""), (status, out), err)
        self.assertFalse(os.path.exists(self.path("out.level")))
        message = err.decode().splitlines()
        self.assertTrue(message[0].startswith("plaxit-set: edited.csv: "), message[0])
        count = int(message[0].split(": ")[2].split(" ")[0])
        self.assertIn(" may be display rounding ", message[0])
        self.assertTrue(message[0].endswith("; nothing was written"), message[0])
        if rounded is not None:
            self.assertEqual(rounded, count, message[0])
        # Each named cell is one of the file whose text differs from the
        # level's value, and is named with that value.
        sheet = list(csv.reader(io.StringIO(data.decode("utf-8", "replace"), newline="")))
        if level not in self.listings:
            self.listings[level] = self.listed(level)
        listed_rows = self.listings[level]
        listed = {row[0]: row for row in listed_rows}
        header = sheet[0]
        named = message[1:1 + min(count, 5)]
        for line in named:
            where, cell, level_value = re.fullmatch(
                r"plaxit-set: line (\d+), column (\w+): '([^']*)' \(the level has ([^)]*)\)",
                line).group(1, 2, 3), None, None
            number, column = int(where[0]), where[1]
            row = sheet[number - 1]
            self.assertEqual(row[header.index(column)], where[2], line)
            value = listed[row[header.index("number")]][listed_rows[0].index(column)]
            self.assertIn("(the level has %s)" % value, line)
            self.assertNotEqual(where[2], value, line)
        if count > 5:
            self.assertEqual("plaxit-set: and %d more" % (count - 5), message[6])
        self.assertEqual("plaxit-set: run again with --keep-rounded to leave %s as the level has "
                         "%s, or with --as-written to apply %s as typed" %
                         (("it",) * 3 if count == 1 else ("them",) * 3), message[-1])

        status, out, err = self.set("-q", "--csv", "edited.csv", "--keep-rounded", "-o",
                                    "out.level", level)
        self.assertEqual((0, b""), (status, out))
        self.assertIn(b"that may be display rounding", err)
        self.assertIn(b"left as the level has", err)
        self.assertEqual(read(self.path(level)) if edit_may_be_rounding else by_arguments,
                         read(self.path("out.level")))
        status, out, err = self.set("-q", "--csv", "edited.csv", "--as-written", "-o",
                                    "out.level", level)
        self.assertEqual((0, b"", b""), (status, out, err))
        self.assertEqual(edit_may_be_rounding, by_arguments == read(self.path("out.level")))

    def test_the_example_level_under_every_number_format(self):
        rows = self.listed("dock.level")
        # format, objects formatted (None: all), cells that may be rounding.
        cases = [
            ("as listed", None, 0),
            ("General, 11 characters", None, 2),   # object 4's ry and rz
            ("General, 10 characters", None, 2),
            ("0", None, 8),
            ("0.0", None, 5),
            ("0.00", None, 3),
            ("0.00E+00", None, 8),
            ("0.0", {1, 2}, 0),                    # on two rows only: nothing to round
            ("0.00", {3, 4}, 2),
        ]
        for name, formatted, rounded in cases:
            with self.subTest(name, formatted=formatted):
                data = self.saved_as(rows, FORMATS[name], (5, "y", "500"), formatted)
                self.check("dock.level", data, (5, "y", "500"), rounded)
        # Excel's other CSV types: ANSI, Macintosh (CR), MS-DOS; numbers alike.
        for line_end, encoding in (("\r\n", "cp1252"), ("\r", "mac_roman"), ("\r\n", "cp850")):
            with self.subTest("General, 10 characters", encoding=encoding):
                data = self.saved_as(rows, FORMATS["General, 10 characters"], (5, "y", "500"),
                                     line_end=line_end, encoding=encoding)
                self.check("dock.level", data, (5, "y", "500"), 2)
        # An object inside another: its real edit is applied like any other,
        # and a cell within half a unit of its last digit is asked about.
        with self.subTest("inside another"):
            data = self.saved_as(rows, FORMATS["as listed"], (4, "x", "12"))
            self.check("dock.level", data, (4, "x", "12"), 0)
            fingerprint = rows[4][rows[0].index("fingerprint")]
            data = ("number,fingerprint,x\r\n4,%s,194\r\n" % fingerprint).encode()
            self.check("dock.level", data, (4, "x", "194"), 1, edit_may_be_rounding=True)

    def test_a_level_of_thousands_of_objects_under_every_number_format(self):
        level = bytearray(subprocess.run(
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                          "make_map_level.py"), "/dev/stdout", "3000"],
            stdout=subprocess.PIPE, check=True).stdout)
        level[8 + 12:8 + 16] = struct.pack("<f", float("nan"))  # object 1's y
        write(self.path("big.level"), bytes(level))
        rows = self.listed("big.level")
        self.assertEqual("nan", rows[1][rows[0].index("y")])
        # Every format on every row, and two on some rows only.
        cases = [(name, None) for name in FORMATS] + [
            (name, set(range(2, 60))) for name in ("0.00", "General, 10 characters")]
        for name, formatted in cases:
            with self.subTest(name, formatted=formatted):
                data = self.saved_as(rows, FORMATS[name], (100, "y", "500"), formatted)
                self.check("big.level", data, (100, "y", "500"),
                           0 if name == "as listed" else None)


class TextCellsTest(Folder):
    """Text cells that differ from the level: no edit, never blamed as one,
    and never passed over in silence; a room that an encoding garbled is
    named as such, with how to save the file instead."""

    def test_texts_that_differ_are_named_and_left_as_the_level_has_them(self):
        level = b"FHOU" + b"".join(example_record(
            b"OBJE", b"box", (i, 0, 0, 0, 0, 0), room.encode(), b"crate_%d" % i)
            for i, room in enumerate(["склад", "гараж", "hangar"]))
        write(self.path("rooms.level"), level)
        status, listed, err = self.list("--csv", "rooms.level")
        self.assertEqual((0, b""), (status, err))
        status, _, err = self.set("-q", "-o", "by-arguments.level", "rooms.level", "3", "x=7")
        self.assertEqual((0, b""), (status, err))

        rows = strict_csv(listed)
        header = rows[0]

        def saved(cells, encoding="utf-8", errors="strict", without=()):
            changed = [list(row) for row in rows]
            for number, column, text in cells:
                changed[number][header.index(column)] = text
            changed[3][header.index("x")] = "7"  # the user's real edit
            keep = [i for i, name in enumerate(header) if name not in without]
            text = io.StringIO(newline="")
            csv.writer(text, lineterminator="\r\n").writerows(
                [[row[i] for i in keep] for row in changed])
            return text.getvalue().encode(encoding, errors)

        mojibake = "склад".encode().decode("cp1251")
        differ = ("plaxit-set: edited.csv: %s from the level, %s; labels, types, names and rooms "
                  "other than gablegarden cannot be changed, so %s left as the level has %s")
        lost = ("plaxit-set: edited.csv: the file's encoding lost the text of %s (letters read or "
                "saved in a code page, not in UTF-8), %s; %s left as the level has %s; to keep "
                "every letter, open the CSV as UTF-8 and save it as \"CSV UTF-8\" or "
                "\"Unicode Text\"")
        cases = [
            ("a new label and type, fingerprint intact",
             saved([(3, "label", "my crate"), (3, "type", "crate")]),
             differ % ("2 text cells differ", "the first at line 4, column label: 'my crate' "
                       "(the level has 'crate_2')", "they were", "them")),
            ("a room other than gablegarden, fingerprint intact",
             saved([(1, "room", "forest")]),
             differ % ("1 text cell differs", "at line 2, column room: 'forest' (the level has "
                       "'склад')", "it was", "it")),
            ("Russian Excel's plain CSV: Windows-1251",
             saved([], "cp1251"),
             lost % ("2 cells", "the first at line 2, column room: 'ñêëàä' (the level has "
                     "'склад')", "they were", "them")),
            ("English Excel's plain CSV: Windows-1252, ? for the letters it lacks",
             saved([], "cp1252", "replace"),
             lost % ("2 cells", "the first at line 2, column room: '?????' (the level has "
                     "'склад')", "they were", "them")),
            ("opened as Windows-1251, saved as UTF-8",
             saved([(1, "room", mojibake)]),
             lost % ("1 cell", "at line 2, column room: '%s' (the level has 'склад')" % mojibake,
                     "it was", "it")),
        ]
        for what, data, message in cases:
            with self.subTest(what):
                write(self.path("edited.csv"), data)
                status, out, err = self.set("-q", "--csv", "edited.csv", "-o", "out.level",
                                            "rooms.level")
                self.assertEqual((0, b""), (status, out))
                self.assertEqual(lines(message), err)
                self.assertEqual(read(self.path("by-arguments.level")),
                                 read(self.path("out.level")))
        # Without a fingerprint the label proves the row, and a room other
        # than gablegarden is refused as before.
        for what, data, message in [
            ("a label that differs",
             saved([(3, "label", "my crate")], without=("fingerprint",)),
             "line 4: object 3 of the level is not what this row describes (its label differs)"),
            ("a room that differs",
             saved([(1, "room", "forest")], without=("fingerprint",)),
             "line 2, column room: 'forest': the only room that can be set is gablegarden"),
        ]:
            with self.subTest(what):
                write(self.path("edited.csv"), data)
                status, out, err = self.set("-q", "--csv", "edited.csv", "-o", "out.level",
                                            "rooms.level")
                self.assertEqual((2, b""), (status, out))
                self.assertIn(message.encode(), err)


class LanguagesTest(Folder):
    """Number cells as spreadsheets of either decimal mark write them: digit
    grouping read where it can mean one number only; a spreadsheet whose
    language writes the other mark, which makes text, errors or grouping of
    plaxit-list's numbers, refused with a hint to list the level in the
    form that suits it."""

    def test_number_cells_in_either_decimal_mark(self):
        # Object 1's x is 13.125: a spreadsheet of the other mark reads it
        # as 13125.
        status, _, err = self.set("-q", "-o", "level", "dock.level", "1", "x=13.125")
        self.assertEqual((0, b""), (status, err))
        plain = strict_csv(self.list("--csv", "level")[1])
        semicolon = list(csv.reader(io.StringIO(
            self.list("--csv=semicolon", "level")[1].decode("utf-8-sig"), newline=""),
            delimiter=";"))
        header = plain[0]

        def saved(rows, cells, delimiter=","):
            rows = [list(row) for row in rows]
            for number, column, cell in cells:
                rows[number][header.index(column)] = cell
            text = io.StringIO(newline="")
            csv.writer(text, delimiter=delimiter, lineterminator="\r\n").writerows(rows)
            return text.getvalue().encode()

        to_semicolon = ("if the spreadsheet's language writes decimal commas (German, French), "
                        "list the level with plaxit-list --csv=semicolon and open that file "
                        "instead")
        to_plain = ("if the spreadsheet's language writes full stops (English), list the level "
                    "with plaxit-list --csv and open that file instead")
        cases = [
            # Grouping where it means one number only: applied.
            ("1.000,00 in a decimal-comma file", saved(semicolon, [(5, "x", "1.000,00")], ";"),
             ["5", "x=1000"]),
            ("1.000.000 in a decimal-comma file", saved(semicolon, [(5, "x", "1.000.000")], ";"),
             ["5", "x=1000000"]),
            ("1,000.5 in a full-stop file", saved(plain, [(5, "x", "1,000.5")]),
             ["5", "x=1000.5"]),
            # What a spreadsheet of another language makes of the numbers.
            ("German LibreOffice's #WERT! in plain --csv", saved(plain, [(2, "y", "#WERT!")]),
             "line 3, column y: '#WERT!': it is not a number; " + to_semicolon),
            ("a date", saved(plain, [(2, "y", "30.04.26")]),
             "line 3, column y: '30.04.26': it is not a number; " + to_semicolon),
            ("13.125 read as 13125", saved(plain, [(1, "x", "13125"), (5, "x", "12")]),
             "line 2, column x: '13125': the level has 13.125, whose decimal mark a spreadsheet "
             "took for digit grouping; " + to_semicolon),
            ("13,125 read as 13125", saved(semicolon, [(1, "x", "13125")], ";"),
             "line 2, column x: '13125': the level has 13.125, whose decimal mark a spreadsheet "
             "took for digit grouping; " + to_plain),
            ("a full stop in a decimal-comma file", saved(semicolon, [(5, "x", "12.5")], ";"),
             "line 6, column x: '12.5': a full stop in a file whose numbers have decimal commas; "
             + to_plain),
            ("#N/A in a decimal-comma file", saved(semicolon, [(5, "x", "#N/A")], ";"),
             "line 6, column x: '#N/A': it is not a number; " + to_plain),
            ("1.000 in a decimal-comma file", saved(semicolon, [(5, "x", "1.000")], ";"),
             "line 6, column x: '1.000': in a file whose numbers have decimal commas, this is "
             "digit grouping (1000) or a full stop (1.000); write the number without digit "
             "grouping"),
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                write(self.path("edited.csv"), data)
                for name in ("out.level", "by-arguments.level"):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                status, out, err = self.set("-q", "--csv", "edited.csv", "-o", "out.level",
                                            "level")
                if isinstance(expected, str):
                    self.assertEqual((2, b""), (status, out))
                    self.assertEqual(lines("plaxit-set: edited.csv: %s; nothing was written"
                                           % expected), err)
                    self.assertFalse(os.path.exists(self.path("out.level")))
                    continue
                self.assertEqual((0, b"", b""), (status, out, err))
                status, _, err = self.set("-q", "-o", "by-arguments.level", "level", *expected)
                self.assertEqual((0, b""), (status, err))
                self.assertEqual(read(self.path("by-arguments.level")),
                                 read(self.path("out.level")))


class ChainedEditsTest(Folder):
    def test_chained_calls_keep_every_edit(self):
        status, _, err = self.set("dock.level", "2", "y=10.5")
        self.assertEqual((0, b""), (status, err))
        status, _, err = self.set("-o", "dock.level.plaxed", "dock.level.plaxed", "5", "x+=12",
                                  "z-=0.5")
        self.assertEqual((0, b""), (status, err))
        out = self.list("dock.level.plaxed")[1]
        self.assertIn(b"  120.5     10.5        1000  ", out)
        self.assertIn(b"  12.0001       -7     1.5e+06  ", out)
        self.assertEqual(["dock.level", "dock.level.plaxed"], sorted(os.listdir(self.dir)))

    @posix_only
    def test_an_output_that_is_no_regular_file_is_refused(self):
        os.mkfifo(self.path("pipe"))
        os.symlink("/dev/null", self.path("to-null"))
        os.symlink("dock.level", self.path("to-level"))
        cases = [
            (support.ARGS.plaxit_set, ["-o", "pipe", "dock.level", "1", "x=1"],
             "pipe: cannot be written: it is not a regular file"),
            (support.ARGS.plaxit_set, ["-o", "to-null", "dock.level", "1", "x=1"],
             "to-null: cannot be written: it is a link to something that is not a regular "
             "file"),
            (support.ARGS.plaxit_set, ["-n", "-o", "", "dock.level", "1", "x=1"],
             ": cannot be written: it names no file"),
            (support.ARGS.plaxit_map, ["-o", "to-null", "dock.level"],
             "to-null: cannot be written: it is a link to something that is not a regular "
             "file"),
        ]
        for program, args, message in cases:
            status, _, err = run(args, self.dir, program=program)
            self.assertEqual(1, status, args)
            self.assertIn(message.encode(), err, args)
        self.assertTrue(os.path.islink(self.path("to-null")))
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("pipe")).st_mode))
        # A link to a regular file stays a link: the file it names is
        # replaced, here the level itself, edited in place.
        status, _, err = self.set("-o", "to-level", "dock.level", "1", "x=1")
        self.assertEqual((0, b""), (status, err))
        self.assertTrue(os.path.islink(self.path("to-level")))
        self.assertNotEqual(self.example, read(self.path("dock.level")))

    def test_a_nudge_beyond_a_float_writes_nothing(self):
        status, out, err = self.set("dock.level", "5", "z+=3.5e38")
        self.assertEqual((2, b""), (status, out))
        self.assertEqual(lines("plaxit-set: 'z+=3.5e38': the result for object 5 is too large "
                               "for a float; nothing was written"), err)
        self.assertEqual(["dock.level"], os.listdir(self.dir))

    def test_the_companions_follow_console_conventions(self):
        for program in (support.ARGS.plaxit_list, support.ARGS.plaxit_set, support.ARGS.plaxit):
            status, out, err = run(["--version"], self.dir, program=program)
            self.assertEqual(0, status)
            self.assertRegex(out.decode(), r"^plaxit(-list|-set)? \d+\.\d+\.\d+\r?\n$")
        cases = [
            (support.ARGS.plaxit_list, ["dock.level", "nomatch"], 1),
            (support.ARGS.plaxit_list, ["--", "dock.level"], 0),
            (support.ARGS.plaxit_set, ["--", "dock.level", "2", "y=1"], 0),
            (support.ARGS.plaxit_list, ["dock.level", "levels/more.level"], 2),
        ]
        for program, args, expected in cases:
            status, _, _ = run(args, self.dir, program=program)
            self.assertEqual(expected, status, args)


class HostileLevelTest(Folder):
    @posix_only
    def test_overlapping_texts_list_in_little_memory_and_output(self):
        if support.ARGS.sanitized:
            self.skipTest("sanitizers reserve more address space than the limit")
        # Every record's room runs on to one far zero byte.
        for size in (32 << 10, 160 << 10):
            count = size // 32
            level = b"FHOU" + (b"OBJE" + b"r" * 28) * count + b"\0label\0"
            write(self.path("overlap.level"), level)
            status, out, err = self.list("overlap.level", limit_memory=64 << 20)
            self.assertEqual((0, b""), (status, err), size)
            self.assertEqual(count + 1, out.count(b"\n"), size)
            self.assertLess(len(out), 300 * (count + 1), size)
            status, out, _ = self.list("overlap.level", "label", limit_memory=64 << 20)
            self.assertEqual(0, status)


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
