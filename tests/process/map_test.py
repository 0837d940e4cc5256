#!/usr/bin/env python3
"""Process-level tests of the built plaxit-map: its SVG read by an XML
parser and drawn by a real renderer, set against what plaxit-list shows
of the same level, and its calls, outputs and exit statuses.

Usage: map_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                   --plaxit-map PATH --examples DIR [--emulator CMD] [--sanitized]
"""
import base64
import csv
import io
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import process_support as support
from make_map_level import map_level
from process_support import FOLDER_PREFIX, command_for, example_record, read, write

SVG = "{http://www.w3.org/2000/svg}"


def newline():
    return support.newline().encode()


def run(program, args, cwd):
    done = subprocess.run(command_for(args, program=program), cwd=cwd,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300)
    return done.returncode, done.stdout, done.stderr


class Mark:
    """One record's mark as the SVG draws it."""

    def __init__(self, group):
        kind, number = group.get("id").rsplit("-", 1)
        self.number = int(number)
        self.outside = kind == "outside"
        self.classes = group.get("class").split()
        self.hover = group.find(SVG + "title").text
        self.label = group.find(SVG + "text").text
        # The records on its spot: a shared mark's hover lists them.
        self.numbers = [self.number]
        if self.hover.split("\n")[0].endswith(" on this spot:"):
            self.numbers = [int(line.split()[0][1:]) for line in self.hover.split("\n")[1:]
                            if line.startswith("#")]
        self.ringed = any(c.get("class") == "ring" for c in group.iter(SVG + "circle"))
        circle = [c for c in group.iter(SVG + "circle") if c.get("class") not in ("ring", "h")]
        rect = group.find(SVG + "rect")
        path = group.find(SVG + "path")
        if circle:
            self.centre = (float(circle[0].get("cx")), float(circle[0].get("cy")))
        elif rect is not None:
            self.centre = (float(rect.get("x")) + 4.5, float(rect.get("y")) + 4.5)
        else:  # a wedge: translate(x,y) rotate(d)
            x, y = path.get("transform").split(")")[0].split("(")[1].split(",")
            self.centre = (float(x), float(y))


class Map:
    """A parsed map: its marks by number, arrows, and notes."""

    def __init__(self, data):
        # The file is UTF-8 whatever the level's bytes, and XML throughout.
        data.decode("utf-8")
        self.root = ElementTree.fromstring(data)
        self.marks = {}
        self.moves = {}
        for group in self.root.iter(SVG + "g"):
            name = group.get("id") or ""
            if name.startswith(("mark-", "outside-")):
                mark = Mark(group)
                for number in mark.numbers:
                    assert number not in self.marks, number
                    self.marks[number] = mark
            elif name.startswith("move-"):
                self.moves[int(name.split("-")[1])] = group
        notes = self.root.find(".//%sg[@id='notes']" % SVG)
        self.notes = [t.text for t in notes.iter(SVG + "text")]

    def inside(self):
        return {n for n, m in self.marks.items() if not m.outside}

    def outside(self):
        return {n for n, m in self.marks.items() if m.outside}


def listed(level_dir, level, plane=("x", "z")):
    """What plaxit-list --csv says of the records that a map draws: number
    to (across, up), for each record that is not inside another."""
    status, out, err = run(support.ARGS.plaxit_list, ["--csv", level], level_dir)
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out.decode("latin-1"), newline="")))
    return {int(r["number"]): (float(r[plane[0]]), float(r[plane[1]]))
            for r in rows if not r["inside"]}, len(rows)


FORMS = {1: "B", 2: "H", 4: "I"}


def column_values(column, count):
    """The value of each of `count` objects in a column of the page's data:
    by the table and its indices, or one each."""
    if "of" not in column:
        return list(column["values"])
    of = struct.unpack("<%d%s" % (count, FORMS[column["width"]]), base64.b64decode(column["of"]))
    return [column["values"][k] for k in of]


class MapTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX)
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.example = read(os.path.join(support.ARGS.examples, "dock.level"))

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def map(self, *args):
        return run(support.ARGS.plaxit_map, list(args), self.dir)

    def drawn(self, level, *args):
        status, out, err = self.map("-o", "-", level, *args)
        self.assertEqual((0, b""), (status, err))
        return Map(out)

    def check_matches_the_list(self, level, far_off):
        """The marks are plaxit-list's records, each where the list puts it,
        at one scale on both axes."""
        positions, count = listed(self.dir, level)
        drawn = self.drawn(level)
        self.assertEqual(set(positions), set(drawn.marks))
        self.assertEqual(far_off, drawn.outside())
        for number, mark in drawn.marks.items():
            self.assertEqual(str(mark.number), mark.label)
            if mark.numbers == [number]:
                self.assertTrue(mark.hover.startswith("#%d " % number), mark.hover)
            else:
                self.assertIn("\n#%d " % number, mark.hover)
        title = drawn.root.find(SVG + "title").text
        self.assertEqual("%s: %d objects" % (level, count), title)
        # Pixels against positions: x to the right, z up, one scale; a mark
        # that several records share stands where the first of them does.
        inside = sorted(n for n in drawn.inside() if drawn.marks[n].number == n)
        xs = [positions[n][0] for n in inside]
        zs = [positions[n][1] for n in inside]
        px = [drawn.marks[n].centre[0] for n in inside]
        py = [drawn.marks[n].centre[1] for n in inside]

        # One scale for both axes, fitted to all marks at once; every mark
        # then stands within the SVG's rounding (0.05 pixels) of its place.
        mx, mz = sum(xs) / len(xs), sum(zs) / len(zs)
        mpx, mpy = sum(px) / len(px), sum(py) / len(py)
        scale = ((sum((x - mx) * (p - mpx) for x, p in zip(xs, px))
                  - sum((z - mz) * (p - mpy) for z, p in zip(zs, py)))
                 / (sum((x - mx) ** 2 for x in xs) + sum((z - mz) ** 2 for z in zs)))
        self.assertGreater(scale, 0)
        for n, x, z, x_px, y_px in zip(inside, xs, zs, px, py):
            self.assertAlmostEqual(mpx + (x - mx) * scale, x_px, delta=0.15, msg=n)
            self.assertAlmostEqual(mpy - (z - mz) * scale, y_px, delta=0.15, msg=n)
        return drawn

    def test_the_example_level_is_drawn_as_plaxit_list_shows_it(self):
        write(self.path("dock.level"), self.example)
        drawn = self.check_matches_the_list("dock.level", far_off={5})
        self.assertIn("1 object stands far from the others, marked on the border: #5",
                      drawn.notes)
        self.assertIn("1 object inside another left off the map (its numbers are bytes of "
                      "the object that holds it): #4", drawn.notes)
        self.assertEqual(["1", "2", "3"], [drawn.marks[n].label for n in (1, 2, 3)])
        # MODL round, OBJE square.
        self.assertIsNotNone(drawn.root.find(".//%sg[@id='mark-2']/%scircle" % (SVG, SVG)))
        self.assertIsNotNone(drawn.root.find(".//%sg[@id='mark-1']/%srect" % (SVG, SVG)))

    def test_a_generated_level_of_400_objects(self):
        write(self.path("town.level"), map_level(400))
        drawn = self.check_matches_the_list("town.level", far_off={24, 78, 147, 199})
        positions, _ = listed(self.dir, "town.level")
        # The far-off ones are those the generator put far off.
        for n in drawn.outside():
            self.assertGreater(max(abs(v) for v in positions[n]), 50000, n)
        inside_note = [note for note in drawn.notes if "inside another" in note]
        self.assertEqual(["5 objects inside another left off the map (its numbers are bytes "
                          "of the object that holds it): #7, #105, #203, #301, #399"],
                         inside_note)

    def test_hostile_texts_stay_text(self):
        texts = [b"<script>alert(1)</script>", b"]]>", b"\"'><svg onload=alert(1)>",
                 b"<!--", b"&amp;&#0;", b"\x1b]0;owned\x07\x1b[2J", b"\xff\xfe\x80\x81",
                 b"\xc2\x85\xef\xbf\xbe", b"tab\there\r\nline", b"<![CDATA[x]]>"]
        data = b"FHOU"
        for i, text in enumerate(texts):
            data += example_record(b"MODL", b"jet", (i, 0, i, 0, 0, 0), text, text, text)
        write(self.path("hostile.level"), data)
        for args in ([], ["-o", "-"]):
            status, out, err = self.map(*args, "hostile.level", "script")
            self.assertEqual((0, b""), (status, err))
        drawn = Map(read(self.path("hostile.level.svg")))
        self.assertEqual(set(range(1, len(texts) + 1)), set(drawn.marks))
        for element in drawn.root.iter():
            self.assertIn(element.tag[len(SVG):],
                          {"svg", "title", "style", "defs", "marker", "path", "rect", "text",
                           "g", "line", "circle"})
            for name in element.attrib:
                self.assertFalse(name.lower().startswith("on"), name)
                self.assertNotIn("href", name)
        self.assertTrue(drawn.marks[1].hover.startswith("#1 MODL <script>alert(1)</script>\n"))
        self.assertIn("room: \"'><svg onload=alert(1)>", drawn.marks[3].hover)
        self.assertIn("\u241b]0;owned\u2407\u241b[2J", drawn.marks[6].hover)
        self.assertIn("\\xFF\\xFE\\x80\\x81", drawn.marks[7].hover)
        self.assertIn("tab\u2409here\u240d\u240aline", drawn.marks[9].hover)

    def test_from_draws_exactly_the_moved_records(self):
        write(self.path("dock.level"), self.example)
        status, _, err = run(support.ARGS.plaxit_set, ["dock.level", "5", "x=12", "z=-30"], self.dir)
        self.assertEqual((0, b""), (status, err))
        drawn = self.drawn("dock.level.plaxed", "--from", "dock.level")
        self.assertEqual([5], list(drawn.moves))
        self.assertEqual(set(), drawn.outside())
        line = drawn.moves[5].find(SVG + "line")
        jeep = drawn.marks[5].centre
        # The arrow comes down from the border to the jeep.
        self.assertLess(float(line.get("y1")), float(line.get("y2")))
        self.assertLess(math.dist((float(line.get("x2")), float(line.get("y2"))), jeep), 7)

        write(self.path("town.level"), map_level(400))
        status, _, err = run(support.ARGS.plaxit_set, [
            "town.level", "10", "x=0", "30", "z=100", "31", "x=1", "z=1",
            "40", "y=55", "50", "rz=45"], self.dir)
        self.assertEqual((0, b""), (status, err))
        drawn = self.drawn("town.level.plaxed", "--from", "town.level")
        self.assertEqual([10, 30, 31], sorted(drawn.moves))
        self.assertEqual([40], sorted(n for n, m in drawn.marks.items() if m.ringed))

    def test_a_renderer_draws_the_marks_where_the_svg_puts_them(self):
        if not shutil.which("rsvg-convert"):
            self.skipTest("rsvg-convert is not installed (Debian: librsvg2-bin)")
        write(self.path("dock.level"), self.example)
        status, _, err = self.map("dock.level")
        self.assertEqual((0, b""), (status, err))
        drawn = Map(read(self.path("dock.level.svg")))
        done = subprocess.run(["rsvg-convert", "-o", self.path("dock.png"),
                               self.path("dock.level.svg")], capture_output=True)
        self.assertEqual(0, done.returncode, done.stderr)
        width, height, pixel = support.png_pixels(read(self.path("dock.png")))
        # No fixed size: it scales to the window; a renderer takes the viewBox.
        self.assertEqual(float(drawn.root.get("viewBox").split()[2]), width)
        background = pixel(2, 2)
        self.assertEqual((255, 255, 255), background)
        for number in (1, 2, 3, 5):
            x, y = drawn.marks[number].centre
            self.assertNotEqual(background, pixel(x, y), number)
        # Away from every mark, the plot is background.
        frame = drawn.root.find(".//%srect[@class='frame']" % SVG)
        corner = (float(frame.get("x")) + 3, float(frame.get("y")) + float(frame.get("height")) - 3)
        self.assertEqual(background, pixel(*corner))

    def test_outputs(self):
        folder = "Документы"
        os.makedirs(self.path(folder))
        level = os.path.join(folder, "dock.level")
        write(self.path(level), self.example)
        status, out, err = self.map(level)
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(b"map written to " + level.encode() + b".svg" + newline(), out)
        svg = read(self.path(level + ".svg"))
        # LF line ends on every system, also to standard output.
        self.assertNotIn(b"\r", svg)
        status, out, err = self.map("-o", "-", level)
        self.assertEqual((0, svg, b""), (status, out, err))
        status, out, err = self.map(level, "-o", "копия.svg")
        self.assertEqual((0, b""), (status, err))
        self.assertEqual("map written to копия.svg".encode() + newline(), out)
        self.assertEqual(svg, read(self.path("копия.svg")))
        # Never over a level, whatever path names it.
        for output in [level, "./" + level, os.path.join(folder, "..", level)]:
            status, out, err = self.map(level, "-o", output)
            self.assertEqual(2, status, output)
            self.assertIn(b"is the level file itself", err)
        status, _, err = self.map("--from", level, level + ".svg", "-o", level)
        self.assertEqual(2, status)
        self.assertIn(b"is the original level file", err)
        self.assertEqual(self.example, read(self.path(level)))
        self.assertEqual(["dock.level", "dock.level.svg"], sorted(os.listdir(self.path(folder))))

    def page_data(self, *args):
        """The data of the page plaxit-map writes with `args`."""
        status, page, err = self.map("--html", "-o", "-", *args)
        self.assertEqual((0, b""), (status, err))
        start = page.index(b'id="level-data">') + len(b'id="level-data">')
        return page, json.loads(page[start:page.index(b"</script>", start)])

    def test_the_page_holds_every_object_as_plaxit_list_shows_it(self):
        # A dense level (a pile at 0,0,0, hangars that share spots, objects
        # inside others, far-off strays) and the example (a NaN and an
        # object inside another): every object, its offset, fingerprint,
        # texts and the very bytes of its numbers, in plaxit-list's order.
        write(self.path("dense.level"), map_level(5000))
        nan = bytearray(self.example)
        nan[8 + 12:8 + 16] = struct.pack("<I", 0x7fc01234)  # y of object 1: a NaN with a payload
        write(self.path("nan.level"), bytes(nan))
        for level in ("dense.level", "nan.level"):
            status, out, err = run(support.ARGS.plaxit_list, ["--csv", level], self.dir)
            self.assertEqual(0, status, err)
            rows = list(csv.DictReader(io.StringIO(out.decode("utf-8"), newline="")))
            page, data = self.page_data(level)
            objects = data["objects"]
            count = len(rows)
            self.assertEqual(objects["count"], count)
            steps = struct.unpack("<%d%s" % (count, FORMS[objects["offsetWidth"]]),
                                  base64.b64decode(objects["offsetSteps"]))
            self.assertEqual([sum(steps[:k + 1]) for k in range(count)],
                             [int(r["offset"]) for r in rows])
            fingerprints = base64.b64decode(objects["fingerprints"]["bytes"])
            self.assertEqual([objects["fingerprints"]["prefix"] + fingerprints[6 * k:6 * k + 6].hex()
                              for k in range(count)], [r["fingerprint"] for r in rows])
            for key in ("tag", "label", "room", "type", "name"):
                self.assertEqual(column_values(objects[key], count), [r[key] for r in rows], key)
            # Rooms repeat: each once, with an index an object.
            self.assertEqual(len(objects["room"]["values"]), len({r["room"] for r in rows}))
            if level == "dense.level":  # both forms: labels and x differ, rotations repeat
                self.assertEqual(["of" in objects["label"], "of" in objects["numbers"][0],
                                  "of" in objects["numbers"][4]], [False, False, True])
            image = read(self.path(level))
            for f, field in enumerate(("x", "y", "z", "rx", "ry", "rz")):
                column = objects["numbers"][f]
                values = base64.b64decode(column["values"])
                words = [values[4 * k:4 * k + 4] for k in range(len(values) // 4)]
                for k, (row, word) in enumerate(zip(rows, column_values(dict(column, values=words),
                                                                        count))):
                    at = int(row["offset"]) + 8 + 4 * f
                    self.assertEqual(word, image[at:at + 4], (level, row["number"], field))
            flags = base64.b64decode(objects["flags"])
            inside = {int(r["number"]): int(r["inside"]) for r in rows if r["inside"]}
            self.assertEqual({n: m for n, m in objects["inside"]}, inside)
            self.assertTrue(inside)
            for k, row in enumerate(rows):
                self.assertEqual(bool(flags[k] & 8), not row["inside"], row["number"])
                self.assertEqual(bool(flags[k] & 1), row["tag"] == "OBJE", row["number"])
            self.assertIn(b"<title>%s - plaxit-map</title>" % level.encode(), page)

    def test_the_page_names_the_edited_copy_that_plaxit_set_writes(self):
        # Windows opens "dock.level." as dock.level, and plaxit-set writes
        # its copy as dock.level.plaxed; elsewhere the dot is part of the
        # name. The page names the copy as plaxit-map was given it: the file
        # plaxit-set writes, beside the level; the page of that copy knows
        # it as the copy of the level (its commands edit it again).
        name = "dock.level."
        write(self.path("dock.level" if support.ARGS.emulator else name), self.example)
        _, data = self.page_data(name)
        self.assertEqual(data["copyOf"], "")
        before = set(os.listdir(self.dir))
        status, _, err = run(support.ARGS.plaxit_set, [name, "1", "x=5"], self.dir)
        self.assertEqual(0, status, err)
        output, level = (re.split(r"[\\/]", data[key]) for key in ("output", "path"))
        self.assertEqual(set(os.listdir(self.dir)) - before, {output[-1]})
        self.assertEqual(output[:-1], level[:-1])
        _, copy = self.page_data(output[-1])
        self.assertEqual((copy["path"], copy["copyOf"]), (data["output"], data["path"]))


    def test_help_and_wrong_calls(self):
        write(self.path("dock.level"), self.example)
        cases = [
            (["--help"], 0, b"usage: plaxit-map", b""),
            (["--version"], 0, b"plaxit-map ", b""),
            ([], 2, b"", b"plaxit-map: no level file given"),
            (["--plane", "yx", "dock.level"], 2, b"", b"plaxit-map: unknown plane 'yx'"),
            (["missing.level"], 1, b"", b"plaxit-map: missing.level: cannot be read: "),
        ]
        for args, status, out_starts, err_starts in cases:
            got_status, out, err = self.map(*args)
            self.assertEqual(status, got_status, args)
            self.assertTrue(out.startswith(out_starts), (args, out))
            self.assertTrue(err.startswith(err_starts), (args, err))
            if status == 2:
                self.assertEqual(2, len(err.splitlines()), args)
                self.assertTrue(err.endswith(b" --help'." + newline()), args)
        self.assertEqual(["dock.level"], os.listdir(self.dir))

    def test_a_failing_standard_output_is_an_error(self):
        if support.ARGS.emulator or not os.path.exists("/dev/full"):
            self.skipTest("POSIX only: /dev/full")
        write(self.path("dock.level"), self.example)
        command = [os.path.abspath(support.ARGS.plaxit_map), "-o", "-", "dock.level"]
        with open("/dev/full", "wb") as full:
            done = subprocess.run(command, cwd=self.dir, stdout=full, stderr=subprocess.PIPE)
        self.assertEqual(1, done.returncode)
        self.assertEqual(b"plaxit-map: cannot write to standard output: No space left on device\n",
                         done.stderr)


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
