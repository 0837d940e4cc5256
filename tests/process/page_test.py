#!/usr/bin/python3
"""plaxit-map's page in a real browser: headless Chromium driven through
Selenium opens the page from disk as a modder would, finds a record,
drags it, saves the edits, and the CSV goes back through plaxit-set; a
box drawn with shift selects many marks, which move together; the snap
to the grid and the arrow keys move by grid steps; a hostile level runs
nothing.

Usage: page_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                    --plaxit-map PATH --examples DIR
Needs Debian's chromium, chromium-driver and python3-selenium.
"""
import csv
import io
import json
import os
import pathlib
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import process_support as support
from process_support import FOLDER_PREFIX, command_for, example_record

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys


def run(program, args, cwd):
    done = subprocess.run(command_for(args, program=program), cwd=cwd,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300)
    return done.returncode, done.stdout, done.stderr


def listing(level, cwd):
    """plaxit-list's CSV rows of `level`, by record number."""
    status, out, err = run(support.ARGS.plaxit_list, ["--csv", str(level)], cwd)
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out.decode("utf-8"))))
    return {row["number"]: row for row in rows}


def browser(downloads):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--window-size=1200,900",
                     "--disable-gpu"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # A second save from one page asks the user first; allowed here.
    options.add_experimental_option(
        "prefs", {"profile.default_content_setting_values.automatic_downloads": 1})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(downloads)})
    return driver


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def grid_level(path):
    """Writes a level of 20 OBJE records in 5 columns and 4 rows, 100
    apart in x and z, none on a multiple of 10; y tells every record
    apart in the zy plane too. Returns each record's (column, row) by
    label."""
    data = b"FHOU" + bytes([0x10, 0, 0, 0])
    places = {}
    for column in range(5):
        for row in range(4):
            label = "mark_%d_%d" % (column, row)
            places[label] = (column, row)
            x, y, z = 100.0 * column + 13.7, 40.0 * column + 60.0 * row + 5.5, 100.0 * row + 27.3
            data += example_record(b"OBJE", b"box", (x, y, z, 0, 0, 0), b"yard", label.encode())
    path.write_bytes(data + b"END\0")
    return places


def csv_rows(text):
    """The rows of a CSV the page saves, by record number."""
    return {row["number"]: row for row in csv.DictReader(io.StringIO(text, newline=""))}


def wait_for(condition, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting")


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = pathlib.Path(tempfile.mkdtemp(prefix=FOLDER_PREFIX))
        cls.downloads = cls.dir / "downloads"
        cls.downloads.mkdir()
        cls.driver = browser(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.dir)

    def setUp(self):
        for f in self.downloads.iterdir():
            f.unlink()

    def page_of(self, level, *options):
        status, _, err = run(support.ARGS.plaxit_map, ["--html", *options, str(level)], self.dir)
        self.assertEqual(status, 0, err)
        page = pathlib.Path(str(level) + ".html")
        self.open(page)
        return page

    def open(self, page):
        """Opens `page` afresh, with no edits kept from before."""
        self.driver.get(page.as_uri())
        self.driver.execute_script("localStorage.clear()")
        self.driver.get(page.as_uri())
        wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready"))

    def errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def find(self, text):
        box = self.driver.find_element(By.ID, "find")
        box.clear()
        box.send_keys(text, Keys.ENTER)
        return self.driver.find_element(By.ID, "find-result").text

    def panel_numbers(self):
        return [e.get_attribute("data-number")
                for e in self.driver.find_elements(By.CSS_SELECTOR, "#records .record")]

    def screen_of(self, number):
        """Where the mark of record `number` stands in the window now."""
        return self.driver.execute_script("return plaxitPage.screenOf(%s)" % number)

    def drag(self, start, by, holding=None):
        """Drags from the screen point `start` by `by` pixels, with the key
        `holding` (Keys.SHIFT, Keys.ALT) held down from before the press
        to after the release."""
        actions = ActionBuilder(self.driver)
        pointer, keys = actions.pointer_action, actions.key_action
        x, y = round(start[0]), round(start[1])
        if holding:
            keys.key_down(holding)
            pointer.pause(0)
        pointer.move_to_location(x, y).pointer_down()
        pointer.move_to_location(x + by[0] // 2, y + by[1] // 2)
        pointer.move_to_location(x + by[0], y + by[1]).pointer_up()
        if holding:
            for _ in range(5):  # the key waits out the five pointer actions
                keys.pause(0)
            keys.key_up(holding)
        actions.perform()

    def press(self, *keys):
        """Types keys on the page itself, out of any text field."""
        self.driver.execute_script("document.activeElement.blur()")
        webdriver.ActionChains(self.driver).send_keys(*keys).perform()

    def undo(self):
        """Ctrl+Z on the page."""
        self.driver.execute_script("document.activeElement.blur()")
        webdriver.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("z") \
            .key_up(Keys.CONTROL).perform()

    def grid_step(self):
        """The grid step the page shows under its scale bar."""
        text = self.driver.find_element(By.ID, "scale-text").text
        self.assertTrue(text.endswith(" (grid step)"), text)
        return float(text.split()[0])

    def positions(self, before, numbers, fields):
        """The `fields` of the records `numbers` on the page now, as floats:
        edited ones as the page's CSV holds them, the rest as in `before`,
        the level's listing."""
        edited = csv_rows(self.driver.execute_script("return plaxitPage.csv()"))
        return {n: [float32(float(edited.get(n, before[n]).get(f, before[n][f]))) for f in fields]
                for n in numbers}

    def save(self, name):
        """Presses Save edits; returns the file saved, which the browser
        names `name` in an empty downloads folder."""
        for f in self.downloads.iterdir():
            f.unlink()
        self.driver.find_element(By.ID, "save").click()
        path = self.downloads / name
        wait_for(lambda: path.exists() and path.stat().st_size > 0)
        return path

    def apply_command(self, csv_path, level):
        """The arguments of the command the page shows, with the CSV as the
        browser saved it. The page's CSV holds the shortest text of each
        float, so it is taken as written (a 7-digit cell would otherwise be
        read as display rounding); the edited copy is the one plaxit-map
        named, beside the level."""
        words = shlex.split(self.driver.find_element(By.ID, "command").text)
        self.assertEqual(words, ["plaxit-set", "--csv", level.name + "-edits.csv", "--as-written",
                                 "-o", str(level) + ".plaxed", str(level)])
        words[2] = str(csv_path)
        return words[1:]

    def test_find_drag_save_apply_undo(self):
        level = self.dir / "dock.level"
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        self.page_of(level)
        before = listing(level, self.dir)
        number = next(n for n, row in before.items() if row["label"] == "jeep_2")
        self.assertIn("#" + number, self.find(number))
        self.assertEqual(self.panel_numbers(), [number])
        start = self.screen_of(number)
        scale = self.driver.execute_script("return plaxitPage.scale()")
        dragged = (37, -23)
        self.drag(start, dragged)

        # A reload keeps the edit: it is still what Save edits writes.
        self.driver.refresh()
        wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready"))
        # The map's hover hint gives way to the page's own; the save names
        # what it wrote.
        self.assertEqual(self.driver.find_element(By.ID, "subtitle").text,
                         "Seen along y: x to the right, z up. Drag empty space to pan, the "
                         "wheel to zoom.")
        saved = self.save("dock.level-edits.csv")
        self.assertTrue(self.driver.find_element(By.ID, "saved-text").text.startswith(
            "Saved the edits of 1 object as dock.level-edits.csv. "))
        rows = list(csv.reader(io.StringIO(saved.read_bytes().decode("ascii"), newline="")))
        self.assertEqual(rows[0], ["number", "fingerprint", "x", "z"])
        self.assertEqual([r[:2] for r in rows[1:]], [[number, before[number]["fingerprint"]]])

        status, _, err = run(support.ARGS.plaxit_set, self.apply_command(saved, level), self.dir)
        self.assertEqual(status, 0, err)
        after = listing(pathlib.Path(str(level) + ".plaxed"), self.dir)
        self.assertEqual(after.keys(), before.keys())
        for n in before:
            if n != number:
                self.assertEqual(after[n], before[n])
        moved, was = after[number], before[number]
        for key in was:
            if key not in ("x", "z", "fingerprint"):
                self.assertEqual(moved[key], was[key], key)
        # Right on the screen is +x, up on the screen is +z.
        self.assertAlmostEqual((float(moved["x"]) - float(was["x"])) * scale, dragged[0], delta=0.5)
        self.assertAlmostEqual((float(moved["z"]) - float(was["z"])) * scale, -dragged[1], delta=0.5)

        self.undo()
        undone = self.save("dock.level-edits.csv")
        self.assertEqual(undone.read_bytes(), b"number,fingerprint\r\n")
        self.assertEqual(self.errors(), [])

    def test_box_drawn_with_shift_selects_the_marks_inside_and_they_move_together(self):
        level = self.dir / "box.level"
        places = grid_level(level)
        before = listing(level, self.dir)
        number_at = {places[row["label"]]: n for n, row in before.items()}
        cases = [  # marks dragged first (from, by), in columns and rows; the box's
            # corners, between marks; the marks then inside, the last one dragged
            ([], (0.5, 0.5), (2.5, 2.5), [(1, 1), (2, 1), (1, 2), (2, 2)]),
            ([], (3.5, 2.5), (2.5, 0.5), [(3, 1), (3, 2)]),  # drawn up and to the left
            # Where marks stand now counts: one dragged in, one dragged out.
            ([((0, 1), (1.2, 0)), ((2, 2), (1, 0.9))], (0.5, 0.5), (2.5, 2.5),
             [(1, 1), (2, 1), (1, 2), (0, 1)]),
        ]
        for first, start, end, inside in cases:
            self.page_of(level)
            scale = self.driver.execute_script("return plaxitPage.scale()")
            origin = self.screen_of(number_at[0, 0])

            def screen(column, row):  # 100 apart in x to the right, in z up
                return (origin[0] + 100 * column * scale, origin[1] - 100 * row * scale)
            for place, by in first:
                self.drag(screen(*place), (round(100 * by[0] * scale), round(-100 * by[1] * scale)))
            self.drag(screen(3.5, 0.5), (0, 0))  # a click on empty space selects nothing
            self.assertEqual(self.panel_numbers(), [])
            corner = screen(*start)
            self.drag(corner, [round(b - a) for a, b in zip(corner, screen(*end))], Keys.SHIFT)
            chosen = sorted(number_at[place] for place in inside)
            self.assertEqual(sorted(self.panel_numbers()), chosen, inside)
            was = self.positions(before, before, ("x", "z"))
            grabbed = number_at[inside[-1]]
            dragged = (-43, 31)
            self.drag(self.screen_of(grabbed), dragged)
            saved = self.save("box.level-edits.csv")
            status, _, err = run(support.ARGS.plaxit_set, self.apply_command(saved, level), self.dir)
            self.assertEqual(status, 0, err)
            after = listing(pathlib.Path(str(level) + ".plaxed"), self.dir)
            moves = {}
            for n, (x, z) in was.items():
                move = [float32(float(after[n]["x"])) - x, float32(float(after[n]["z"])) - z]
                if n in chosen:
                    moves[n] = move
                else:
                    self.assertEqual(move, [0, 0], n)
            for dx, dz in moves.values():
                self.assertAlmostEqual(dx * scale, dragged[0], delta=0.5)
                self.assertAlmostEqual(dz * scale, -dragged[1], delta=0.5)
            for k in (0, 1):  # all by the same distance, but for float rounding
                spread = [m[k] for m in moves.values()]
                self.assertLess(max(spread) - min(spread), 1e-3, moves)
        self.assertEqual(self.errors(), [])

    def test_snap_puts_the_grabbed_mark_on_the_grid_and_alt_frees_it(self):
        level = self.dir / "snap.level"
        grid_level(level)
        number, was = next((n, row) for n, row in listing(level, self.dir).items()
                           if row["label"] == "mark_1_2")
        cases = [  # zoomed in by, the key held while dragging, whether it snaps
            (1, None, True),
            (1, Keys.ALT, False),
            (100, None, True),  # a grid step below 1
        ]
        for zoom, holding, snaps in cases:
            self.page_of(level)
            self.driver.find_element(By.ID, "snap").click()
            self.driver.execute_script("plaxitPage.zoom(%s)" % zoom)
            self.find(number)  # centred on it
            step = self.grid_step()
            scale = self.driver.execute_script("return plaxitPage.scale()")
            dragged = (37, -23)
            self.drag(self.screen_of(number), dragged, holding)
            row = csv_rows(self.driver.execute_script("return plaxitPage.csv()"))[number]
            case = (zoom, holding, step)
            for field, pixels in (("x", dragged[0]), ("z", -dragged[1])):
                value = float(row[field])
                raw = float32(float(was[field])) + pixels / scale
                if snaps:
                    self.assertEqual(value, float32(round(value / step) * step), case)
                    self.assertLessEqual(abs(value - raw), step / 2 + 0.5 / scale, case)
                else:
                    self.assertAlmostEqual(value, raw, delta=0.5 / scale, msg=case)
        self.assertEqual(self.errors(), [])

    def test_arrow_keys_move_the_selection_one_grid_step_each(self):
        level = self.dir / "arrows.level"
        grid_level(level)
        before = listing(level, self.dir)
        number = {row["label"]: n for n, row in before.items()}
        # Steps across the plane (right on the screen) and up it.
        arrows = {Keys.ARROW_RIGHT: (1, 0), Keys.ARROW_LEFT: (-1, 0),
                  Keys.ARROW_UP: (0, 1), Keys.ARROW_DOWN: (0, -1)}
        cases = [  # the plane drawn (across, up), the keys pressed
            ("xz", [Keys.ARROW_RIGHT]),
            ("xz", [Keys.ARROW_UP, Keys.ARROW_UP]),
            ("xy", [Keys.ARROW_LEFT, Keys.ARROW_DOWN]),
            ("zy", [Keys.ARROW_RIGHT, Keys.ARROW_DOWN, Keys.ARROW_UP]),
        ]
        for plane, keys in cases:
            self.page_of(level, "--plane", plane)
            self.find(number["mark_2_1"])
            other = number["mark_1_2"]  # a second mark, added with shift-click
            self.drag(self.screen_of(other), (0, 0), Keys.SHIFT)
            chosen = sorted([number["mark_2_1"], other])
            self.assertEqual(sorted(self.panel_numbers()), chosen)
            step = self.grid_step()
            fields = (plane[0], plane[1])
            expected = [self.positions(before, chosen, fields)]
            for key in keys:
                self.press(key)
                expected.append({n: [float32(v + d * step) for v, d in zip(at, arrows[key])]
                                 for n, at in expected[-1].items()})
                self.assertEqual(self.positions(before, chosen, fields), expected[-1],
                                 (plane, key, step))
            for _ in keys:  # each press is one undo step
                self.undo()
                expected.pop()
                self.assertEqual(self.positions(before, chosen, fields), expected[-1],
                                 (plane, "undo"))
        self.assertEqual(self.errors(), [])

    def test_every_drawn_mark_is_painted_where_it_stands(self):
        # The marks are drawn on a canvas of their own between the grid and
        # what is drawn over them: at each mark's centre that canvas must
        # be in the window, under the pointer, and painted there.
        level = self.dir / "painted.level"
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        self.page_of(level)
        labels = {row["label"]: n for n, row in listing(level, self.dir).items()}
        for label in ("fuel_crate", "spitfire_1", "decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ"):
            x, y = self.screen_of(labels[label])
            seen = self.driver.execute_script("""
                const [x, y] = arguments;
                const layer = document.querySelector('#plot canvas.marks');
                if (!document.elementsFromPoint(x, y).includes(layer)) return 'not at the point';
                const r = layer.getBoundingClientRect();
                const at = layer.getContext('2d').getImageData(
                    Math.round(x - r.left), Math.round(y - r.top), 1, 1).data;
                return at[3] === 255 ? 'painted' : 'transparent';""", x, y)
            self.assertEqual(seen, "painted", label)

    def test_firefox_paints_every_mark_where_chromium_does(self):
        # Debian has no driver for Firefox; its headless screenshot of the
        # page opened from disk, at Chromium's window size, must show each
        # mark in the colour Chromium paints at that mark's centre.
        firefox = shutil.which("firefox-esr") or shutil.which("firefox")
        if not firefox:
            self.skipTest("needs firefox-esr")
        level = self.dir / "firefox.level"
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        page = self.page_of(level)
        width, height = self.driver.execute_script("return [innerWidth, innerHeight]")
        labels = {row["label"]: n for n, row in listing(level, self.dir).items()}
        painted = {}
        for label in ("fuel_crate", "spitfire_1", "decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ"):
            x, y = (round(v) for v in self.screen_of(labels[label]))
            painted[label] = (x, y), tuple(self.driver.execute_script("""
                const layer = document.querySelector('#plot canvas.marks');
                const r = layer.getBoundingClientRect();
                return Array.from(layer.getContext('2d').getImageData(
                    arguments[0] - r.left, arguments[1] - r.top, 1, 1).data.slice(0, 3));""",
                x, y))
        home = self.dir / "firefox-home"
        profile = home / "profile"
        profile.mkdir(parents=True)
        shot = self.dir / "firefox.png"
        done = subprocess.run([firefox, "--headless", "--no-remote", "--profile", str(profile),
                               "--window-size=%d,%d" % (width, height), "--screenshot",
                               str(shot), page.as_uri()],
                              env=dict(os.environ, HOME=str(home)), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=180)
        self.assertTrue(shot.exists(), done.stderr.decode(errors="replace"))
        shot_width, shot_height, pixel = support.png_pixels(shot.read_bytes())
        self.assertEqual((shot_width, shot_height), (width, height))
        for label, ((x, y), colour) in painted.items():
            self.assertEqual(pixel(x, y), colour, label)

    def test_find(self):
        level = self.dir / "find.level"
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        self.page_of(level)
        labels = {row["label"]: n for n, row in listing(level, self.dir).items()}
        cases = [  # what is typed, the records selected by each Enter
            ("jeep", [labels["jeep_2"]]),
            ("RUNWAY", [labels["spitfire_1"]]),  # a room, in any case
            ("sign", [labels["decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ"]]),  # a type
            ("_", [labels["fuel_crate"], labels["spitfire_1"],
                   labels["decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ"], labels["jeep_2"],
                   labels["fuel_crate"]]),  # the next Enter goes on, then round
        ]
        for typed, selected in cases:
            box = self.driver.find_element(By.ID, "find")
            box.clear()
            box.send_keys(typed)
            for expected in selected:
                box.send_keys(Keys.ENTER)
                self.assertEqual(self.panel_numbers(), [expected], typed)
        self.assertEqual(self.find("nothing-like-this"), "no match")

    def test_typed_values_are_saved_as_the_shortest_text_of_their_float(self):
        level = self.dir / "typed.level"
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        self.page_of(level)
        number = next(n for n, row in listing(level, self.dir).items() if row["label"] == "fuel_crate")
        self.find(number)
        cases = [  # typed in the panel, the CSV cell
            ("0.1", "0.1"), ("16777217", "16777216"), ("-0", "-0"), ("1e-45", "1e-45"),
            ("123456.789", "123456.79"), ("3.4028235e38", "3.4028235e+38"),
        ]
        for typed, cell in cases:
            field = self.driver.find_element(By.CSS_SELECTOR, "#records input[data-field='y']")
            field.clear()
            field.send_keys(typed, Keys.TAB)
            rows = self.driver.execute_script("return plaxitPage.csv()").split("\r\n")
            self.assertEqual(rows[0], "number,fingerprint,y", typed)
            self.assertEqual(rows[1].split(",")[2], cell, typed)
        field = self.driver.find_element(By.CSS_SELECTOR, "#records input[data-field='y']")
        field.clear()
        field.send_keys("1e39", Keys.TAB)  # too large for a float: refused, marked
        self.assertIn("bad", field.get_attribute("class"))

    def test_a_typed_value_that_looks_like_display_rounding_is_applied(self):
        # -0.00123457 is what a spreadsheet's General format shows of
        # -0.001234567; typed on the page it is an edit all the same, which
        # the page's command must apply rather than leave as rounding.
        level = self.dir / "rounding.level"
        level.write_bytes(b"FHOU" + bytes([0x10, 0, 0, 0]) + example_record(
            b"OBJE", b"box", (13.7, -0.001234567, 27.3, 0, 0, 0), b"yard", b"crate") + b"END\0")
        self.page_of(level)
        self.find("1")
        field = self.driver.find_element(By.CSS_SELECTOR, "#records input[data-field='y']")
        field.clear()
        field.send_keys("-0.00123457", Keys.TAB)
        saved = self.save("rounding.level-edits.csv")
        status, _, err = run(support.ARGS.plaxit_set, self.apply_command(saved, level), self.dir)
        self.assertEqual(status, 0, err)
        after = listing(pathlib.Path(str(level) + ".plaxed"), self.dir)
        self.assertEqual(float32(float(after["1"]["y"])), float32(-0.00123457))
        self.assertEqual(self.errors(), [])

    def test_the_page_draws_and_names_what_its_data_says(self):
        # The colours and the edited copy's name (with its Windows rule,
        # which only the programs know) reach the script in its data, never
        # as a copy in the script: a page given others shows those.
        level = self.dir / "data.level"
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        page = self.page_of(level)
        html = page.read_text(encoding="utf-8")
        start = html.index('id="level-data">') + len('id="level-data">')
        end = html.index("</script>", start)
        data = json.loads(html[start:end])
        elsewhere = str(self.dir / "elsewhere.plaxed")
        data["output"] = elsewhere
        data["colours"]["rooms"][0] = "#010203"
        text = json.dumps(data).replace("<", "\\u003c").replace(">", "\\u003e")
        page.write_text(html[:start] + text.replace("&", "\\u0026") + html[end:], encoding="utf-8")
        self.open(page)
        number = data["records"]["number"][data["records"]["colour"].index(0)]
        x, y = self.screen_of(number)
        painted = self.driver.execute_script("""
            const layer = document.querySelector('#plot canvas.marks');
            const r = layer.getBoundingClientRect();
            return Array.from(layer.getContext('2d').getImageData(
                Math.round(arguments[0] - r.left), Math.round(arguments[1] - r.top), 1, 1)
                .data.slice(0, 3));""", x, y)
        self.assertEqual(painted, [1, 2, 3])
        self.save("data.level-edits.csv")
        words = shlex.split(self.driver.find_element(By.ID, "command").text)
        self.assertEqual(words[4:6], ["-o", elsewhere])
        self.assertEqual(self.errors(), [])

    def test_hostile_level_runs_nothing(self):
        hostile = [
            b"</script><script>window.ran=1</script>",
            b"<img src=x onerror=window.ran=1>",
            b"javascript:window.ran=1",
            b"]]><!--",
            "\u202eevil\u2066".encode(),
            b"\x01\x1b[31m\x7f",
            b"caf\xe9\xff\xfe",
            b"\xe2\x80\xa8line",
            b"A" * (1 << 20),
        ]
        data = b"FHOU" + bytes([0x10, 0, 0, 0])
        for i, text in enumerate(hostile):
            data += example_record(b"MODL", b"jet", (10.0 * i, 0, 5.0 * i, 0, 0, 0),
                                   text, text, text)
        data += b"END\0"
        level = self.dir / "it's <img src=x onerror=window.ran=1>.level"
        level.write_bytes(data)
        self.page_of(level)
        driver = self.driver
        self.assertIsNone(driver.execute_script("return window.ran"))
        self.assertEqual(len(driver.find_elements(By.TAG_NAME, "script")), 2)
        self.assertEqual(len(driver.find_elements(By.TAG_NAME, "img")), 0)
        self.assertEqual(driver.title, "it's <img src=x onerror=window.ran=1>.level - plaxit-map")
        box = driver.find_element(By.ID, "find")
        for i in range(len(hostile)):
            box.clear()
            box.send_keys(str(i + 1), Keys.ENTER)
            label = driver.find_element(By.CSS_SELECTOR, "#records tr:nth-child(3) td")
            shown = driver.execute_script("return arguments[0].textContent", label)
            self.assertGreater(len(shown), 0)
            self.assertLess(len(shown), 300)
        self.assertIsNone(driver.execute_script("return window.ran"))
        self.assertEqual(self.errors(), [])


if __name__ == "__main__":
    sys.argv = support.parse_arguments()
    unittest.main()
