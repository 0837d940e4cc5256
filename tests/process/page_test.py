#!/usr/bin/python3
"""plaxit-map's page in a real browser: headless Chromium driven through
Selenium, with the real mouse, wheel and keyboard, opens the page from disk
as a modder would: finds objects (every object of a dense level), picks one
out of a shared mark, drags, snaps, types and moves by exact amounts,
selects with boxes, saves, and runs the command the page shows through sh;
edits kept in the browser come back on their own object only; the page's
commands for Windows quote every hostile name for cmd and PowerShell; a
hostile level runs nothing.

Usage: page_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                    --plaxit-map PATH --examples DIR
Needs Debian's chromium, chromium-driver and python3-selenium.
"""
import csv
import io
import json
import os
import pathlib
import random
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import process_support as support
import shell_words
from process_support import FOLDER_PREFIX, command_for, example_record

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

MARK = 4  # a mark's half size on the page, in pixels
HIGHLIGHT = (0xd6, 0x27, 0x28)


def run(program, args, cwd):
    done = subprocess.run(command_for(args, program=program), cwd=cwd,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300)
    return done.returncode, done.stdout, done.stderr


def listing(level, cwd):
    """plaxit-list's CSV rows of `level`, by object number."""
    status, out, err = run(support.ARGS.plaxit_list, ["--csv", str(level)], cwd)
    assert status == 0, err
    rows = list(csv.DictReader(io.StringIO(out.decode("utf-8"), newline="")))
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


def level_of(records):
    """A level's bytes holding `records`, each (tag, type, numbers, room,
    label[, name])."""
    return (b"FHOU" + bytes([0x10, 0, 0, 0]) +
            b"".join(example_record(*r) for r in records) + b"END\0")


def grid_level(path):
    """Writes a level of 20 OBJE records in 5 columns and 4 rows, 100
    apart in x and z, none on a multiple of 10; y tells every record
    apart in the zy plane too. Returns each record's (column, row) by
    label."""
    records, places = [], {}
    for column in range(5):
        for row in range(4):
            label = "mark_%d_%d" % (column, row)
            places[label] = (column, row)
            x, y, z = 100.0 * column + 13.7, 40.0 * column + 60.0 * row + 5.5, 100.0 * row + 27.3
            records.append((b"OBJE", b"box", (x, y, z, 0, 0, 0), b"yard", label.encode()))
    path.write_bytes(level_of(records))
    return places


def csv_rows(text):
    """The rows of a CSV the page saves, by object number."""
    return {row["number"]: row for row in csv.DictReader(io.StringIO(text, newline=""))}


def wait_for(condition, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting")


def different_fields(a, b):
    return {key for key in a if a[key] != b[key]}


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = pathlib.Path(tempfile.mkdtemp(prefix=FOLDER_PREFIX))
        cls.downloads = cls.dir / "downloads"
        cls.downloads.mkdir()
        # The programs as a shell finds them, for the commands the page shows.
        cls.bin = cls.dir / "bin"
        cls.bin.mkdir()
        for name in ("plaxit-set", "plaxit-map", "plaxit-list"):
            os.symlink(os.path.abspath(getattr(support.ARGS, name.replace("-", "_"))),
                       cls.bin / name)
        cls.driver = browser(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.dir)

    def setUp(self):
        for f in self.downloads.iterdir():
            f.unlink()
        # No key or button held from an earlier test.
        ActionBuilder(self.driver).clear_actions()

    def page_of(self, level, *options, fresh=True):
        status, _, err = run(support.ARGS.plaxit_map, ["--html", *options, str(level)], self.dir)
        self.assertEqual(status, 0, err)
        page = pathlib.Path(str(level) + ".html")
        self.open(page, fresh)
        return page

    def open(self, page, fresh=True):
        """Opens `page`; afresh, with no edits kept from before, unless not
        `fresh`."""
        self.driver.get(page.as_uri())
        if fresh:
            self.driver.execute_script("localStorage.clear()")
            self.driver.get(page.as_uri())
        wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready"))

    def errors(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def element(self, css):
        return self.driver.find_element(By.CSS_SELECTOR, css)

    def find(self, text, presses=1):
        box = self.driver.find_element(By.ID, "find")
        box.clear()
        box.send_keys(text)
        for _ in range(presses):
            box.send_keys(Keys.ENTER)
        return self.driver.find_element(By.ID, "find-result").text

    def panel_numbers(self):
        return [e.get_attribute("data-number")
                for e in self.driver.find_elements(By.CSS_SELECTOR, "#records .record")]

    def screen_of(self, number):
        """Where the mark of object `number` stands in the window now."""
        return self.driver.execute_script("return plaxitPage.screenOf(%s)" % number)

    def scale(self):
        return self.driver.execute_script("return plaxitPage.scale()")

    def drag(self, start, by, holding=None, button=MouseButton.LEFT):
        """Drags from the screen point `start` by `by` pixels, with the key
        `holding` (Keys.SHIFT, Keys.ALT) held down from before the press
        to after the release."""
        actions = ActionBuilder(self.driver)
        pointer, keys = actions.pointer_action, actions.key_action
        x, y = round(start[0]), round(start[1])
        if holding:
            keys.key_down(holding)
            pointer.pause(0)
        pointer.move_to_location(x, y).pointer_down(button)
        pointer.move_to_location(x + by[0] // 2, y + by[1] // 2)
        pointer.move_to_location(x + by[0], y + by[1]).pointer_up(button)
        if holding:
            for _ in range(5):  # the key waits out the five pointer actions
                keys.pause(0)
            keys.key_up(holding)
        actions.perform()

    def click(self, point, holding=None):
        self.drag(point, (0, 0), holding)

    def wheel(self, point, steps):
        """Turns the mouse wheel over `point`: up (zooming in) for steps > 0."""
        for _ in range(abs(steps)):
            ActionChains(self.driver).scroll_from_origin(
                ScrollOrigin.from_viewport(round(point[0]), round(point[1])),
                0, -100 if steps > 0 else 100).perform()

    def press(self, *keys):
        """Types keys on the page itself, out of any text field."""
        self.driver.execute_script("document.activeElement.blur()")
        ActionChains(self.driver).send_keys(*keys).perform()

    def type_keys(self, *keys):
        """Types keys where the focus is."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def undo(self):
        """Ctrl+Z on the page."""
        self.driver.execute_script("document.activeElement.blur()")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("z") \
            .key_up(Keys.CONTROL).perform()

    def field(self, name, number=None):
        css = "#records input[data-field='%s']" % name
        if number is not None:
            css = "#records .record[data-number='%s'] input[data-field='%s']" % (number, name)
        return self.element(css)

    def select_all_typed(self):
        """Ctrl+A where the focus is."""
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL) \
            .perform()

    def type_into(self, element, text, then=Keys.TAB):
        """Clicks the field, selects what it holds and types `text`."""
        element.click()
        self.select_all_typed()
        self.type_keys(text, then)

    def grid_step(self):
        """The grid step the page shows under its scale bar."""
        text = self.driver.find_element(By.ID, "scale-text").text
        self.assertTrue(text.endswith(" (grid step)"), text)
        return float(text.split()[0])

    def page_csv(self):
        return csv_rows(self.driver.execute_script("return plaxitPage.csv()"))

    def positions(self, before, numbers, fields):
        """The `fields` of the objects `numbers` on the page now, as floats:
        edited ones as the page's CSV holds them, the rest as in `before`,
        the level's listing."""
        edited = self.page_csv()
        return {n: [float32(float(edited.get(n, before[n]).get(f, before[n][f]))) for f in fields]
                for n in numbers}

    def save(self):
        """Presses Save edits; returns the name the page asked the browser
        for and the file saved, which the browser named so."""
        for f in self.downloads.iterdir():
            f.unlink()
        self.driver.find_element(By.ID, "save").click()
        wait_for(lambda: self.element("#saved").get_attribute("open") is not None)
        name = self.element("#saved-name").text
        path = self.downloads / name
        wait_for(lambda: path.exists() and path.stat().st_size > 0)
        return name, path

    def commands(self):
        """The commands the save dialog shows, by shell."""
        return {e.get_attribute("data-shell"): e.text
                for e in self.driver.find_elements(By.CSS_SELECTOR, "#commands pre")}

    def close_dialog(self):
        self.element("#saved-close").click()
        wait_for(lambda: self.element("#saved").get_attribute("open") is None)

    def run_sh(self, command, cwd):
        """Runs `command` through sh in `cwd`, with the built programs first
        on PATH."""
        env = dict(os.environ, PATH=str(self.bin) + os.pathsep + os.environ["PATH"])
        done = subprocess.run(["sh", "-c", command], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)
        return done.returncode, done.stdout, done.stderr

    def saved_and_applied(self, level):
        """Saves, runs the sh command shown in the downloads folder (where
        the CSV went), and returns the listing of the edited copy and the
        command."""
        self.save()
        command = self.commands()["sh"]
        self.close_dialog()
        status, _, err = self.run_sh(command, self.downloads)
        self.assertEqual(status, 0, (command, err))
        return listing(pathlib.Path(str(level) + ".plaxed"), self.dir), command

    def copy_of_example(self, name, folder=None):
        folder = folder or self.dir
        folder.mkdir(parents=True, exist_ok=True)
        level = folder / name
        shutil.copy(os.path.join(support.ARGS.examples, "dock.level"), level)
        for old in (pathlib.Path(str(level) + ".plaxed"),):
            if old.exists():
                old.unlink()
        return level

    def over_pixel(self, x, y):
        """The colour drawn over the marks at the window's point (x, y)."""
        return tuple(self.driver.execute_script("""
            const layer = document.querySelector('#plot canvas.over');
            const r = layer.getBoundingClientRect();
            return Array.from(layer.getContext('2d').getImageData(
                Math.round(arguments[0] - r.left), Math.round(arguments[1] - r.top), 1, 1)
                .data.slice(0, 4));""", x, y))

    # -- the whole way: find, drag, save, apply -----------------------------

    def test_find_drag_save_apply_undo(self):
        level = self.copy_of_example("dock.level")
        self.page_of(level)
        before = listing(level, self.dir)
        number = next(n for n, row in before.items() if row["label"] == "jeep_2")
        self.assertIn("#" + number, self.find(number))
        self.assertEqual(self.panel_numbers(), [number])
        scale = self.scale()
        dragged = (37, -23)
        self.drag(self.screen_of(number), dragged)

        # A reload keeps the edit: it is still what Save edits writes.
        self.driver.refresh()
        wait_for(lambda: self.driver.execute_script("return document.body.dataset.ready"))
        self.assertEqual(self.driver.find_element(By.ID, "subtitle").text,
                         "Seen along y: x to the right, z up. Drag a box to select (Shift adds); "
                         "drag with the right button, or with Space held, to pan; the wheel "
                         "zooms.")
        name, saved = self.save()
        self.assertTrue(self.element("#saved-text").text.startswith(
            "Saved the edits of 1 object. "))
        rows = list(csv.reader(io.StringIO(saved.read_bytes().decode("ascii"), newline="")))
        self.assertEqual(rows[0], ["number", "fingerprint", "x", "z"])
        self.assertEqual([r[:2] for r in rows[1:]], [[number, before[number]["fingerprint"]]])
        # A few objects: the command carries the edits, each object with
        # its fingerprint, and names the level by its full path.
        command = self.commands()["sh"]
        self.assertEqual(shlex.split(command),
                         ["plaxit-set", str(level), number + "@" + before[number]["fingerprint"],
                          "x=" + rows[1][2], "z=" + rows[1][3]])
        self.close_dialog()
        elsewhere = self.dir / "elsewhere"
        elsewhere.mkdir(exist_ok=True)
        status, _, err = self.run_sh(command, elsewhere)
        self.assertEqual(status, 0, err)
        after = listing(pathlib.Path(str(level) + ".plaxed"), self.dir)
        self.assertEqual(after.keys(), before.keys())
        for n in before:
            if n != number:
                self.assertEqual(after[n], before[n])
        self.assertEqual(different_fields(after[number], before[number]), {"x", "z", "fingerprint"})
        moved, was = after[number], before[number]
        # Right on the screen is +x, up on the screen is +z.
        self.assertAlmostEqual((float(moved["x"]) - float(was["x"])) * scale, dragged[0], delta=0.5)
        self.assertAlmostEqual((float(moved["z"]) - float(was["z"])) * scale, -dragged[1], delta=0.5)

        self.undo()
        self.driver.find_element(By.ID, "save").click()
        self.assertEqual(self.element("#saved-text").text,
                         "There is nothing to save: no object differs from the level.")
        self.assertEqual(self.commands(), {})
        self.close_dialog()
        self.assertEqual(self.errors(), [])

    def test_save_shows_its_result_over_the_map_with_a_new_name_each_time(self):
        level = self.copy_of_example("dialog.level")
        self.page_of(level)
        self.find("1")
        self.type_into(self.field("y"), "7")
        first, _ = self.save()
        # Over the map, where the eye is: the dialog is what the middle of
        # the plot shows.
        plot = self.element("#plot").rect
        middle = (plot["x"] + plot["width"] / 2, plot["y"] + plot["height"] / 2)
        self.assertTrue(self.driver.execute_script(
            "return document.getElementById('saved').contains("
            "document.elementFromPoint(arguments[0], arguments[1]))", *middle))
        text = self.element("#saved").text
        self.assertIn("The browser was asked to save the CSV as " + first, text)
        self.assertIn("No page can know the folder it went to", text)
        self.assertIn("whether the browser renamed it", text)
        self.assertRegex(first, r"^dialog\.level-edits-\d{8}-\d{6}(-\d+)?\.csv$")
        copy = self.element("#commands button")
        self.assertEqual(copy.text, "Copy")
        copy.click()
        wait_for(lambda: self.element("#commands .copied").text)
        self.close_dialog()
        # A second save asks for another name, which the browser keeps.
        second, path = self.save()
        self.assertNotEqual(second, first)
        self.assertEqual(sorted(p.name for p in self.downloads.iterdir()), [second])
        self.close_dialog()
        self.assertEqual(self.errors(), [])

    # -- every object of a dense level ------------------------------------

    def test_every_object_of_a_dense_level_is_found_and_one_in_a_pile_moves_alone(self):
        from make_map_level import map_level
        level = self.dir / "port5k.level"
        level.write_bytes(map_level(5000))
        before = listing(level, self.dir)
        self.page_of(level)
        self.assertEqual(self.element("#title").text, "port5k.level: %d objects" % len(before))
        # The densest spots: the objects that share an exact place in the
        # plane with the most others; 25 of them, chosen with a fixed seed.
        spots = {}
        for n, row in before.items():
            if not row["inside"]:
                spots.setdefault((row["x"], row["z"]), []).append(n)
        dense = sorted(spots.values(), key=len, reverse=True)
        candidates = [n for spot in dense[:12] for n in spot]
        self.assertGreater(len(dense[0]), 100)  # the pile
        chosen = random.Random(32).sample(candidates, 25)
        for n in chosen:
            self.assertTrue(self.find(n).startswith("1 of "), n)
            self.assertEqual(self.panel_numbers(), [n])
        for n in chosen[:5]:  # by label: Enter steps through the matches to it
            label = before[n]["label"]
            matches = int(self.find(label).split(" of ")[1].split(":")[0])
            for _ in range(matches):
                if self.panel_numbers() == [n]:
                    break
                self.driver.find_element(By.ID, "find").send_keys(Keys.ENTER)
            self.assertEqual(self.panel_numbers(), [n], label)
        # Every object of a room, also those on shared spots.
        self.find("unsorted")
        self.element("#find-all").click()
        unsorted = [n for n, row in before.items()
                    if any("unsorted" in row[k].lower() for k in ("label", "room", "type", "name"))]
        self.assertEqual(self.element("#selection-count").text,
                         "%d selected, the first 50 shown" % len(unsorted))
        # Objects inside another are found too, and said to be undrawn.
        inner = next(n for n, row in before.items() if row["inside"])
        self.assertIn("(inside #%s, not drawn)" % before[inner]["inside"], self.find(inner))

        moving = next(n for n in chosen if len(spots[before[n]["x"], before[n]["z"]]) > 1)
        self.find(moving)
        self.drag(self.screen_of(moving), (60, -40))
        after, _ = self.saved_and_applied(level)
        changed = {n for n in before if after[n] != before[n]}
        self.assertEqual(changed, {moving})
        self.assertEqual(different_fields(after[moving], before[moving]), {"x", "z", "fingerprint"})
        self.assertEqual(self.errors(), [])

    def test_a_shared_mark_lists_its_objects_and_parts_as_you_zoom_in(self):
        level = self.dir / "pile.level"
        box = lambda x, z, label: (b"OBJE", b"box", (x, 0, z, 0, 0, 0), b"yard", label)
        # A pile of three, one half a unit off, and eight around them that
        # make the whole map wide.
        level.write_bytes(level_of([box(0, 0, b"p1"), box(0, 0, b"p2"), box(0, 0, b"p3"),
                                    box(0.5, 0, b"near")] +
                                   [box(70 * dx, 70 * dz, b"around") for dx in (-1, 0, 1)
                                    for dz in (-1, 0, 1) if dx or dz]))
        self.page_of(level)
        self.assertLess(0.5 * self.scale(), 3)  # one mark at the start
        self.click(self.screen_of(1))
        pick = self.element("#pick")
        self.assertTrue(pick.is_displayed())
        entries = self.driver.find_elements(By.CSS_SELECTOR, "#pick-list button")
        self.assertEqual([e.get_attribute("data-number") for e in entries], ["1", "2", "3", "4"])
        entries[3].click()
        self.assertFalse(pick.is_displayed())
        self.assertEqual(self.panel_numbers(), ["4"])
        self.click((self.screen_of(1)[0] + 60, self.screen_of(1)[1] + 60))  # empty: none
        self.assertEqual(self.panel_numbers(), [])

        self.wheel(self.screen_of(1), 8)
        self.assertGreater(0.5 * self.scale(), 12)
        self.click(self.screen_of(4))  # on its own now
        self.assertFalse(pick.is_displayed())
        self.assertEqual(self.panel_numbers(), ["4"])
        self.click(self.screen_of(1))  # the three on one spot stay one mark
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#pick-list button")), 3)
        self.press(Keys.ESCAPE)
        self.assertFalse(pick.is_displayed())
        # A pile dragged moves as a pile.
        self.click((self.screen_of(1)[0] - 60, self.screen_of(1)[1] + 60))
        scale = self.scale()
        self.drag(self.screen_of(1), (30, 0))
        rows = self.page_csv()
        self.assertEqual(sorted(rows), ["1", "2", "3"])
        for row in rows.values():
            self.assertAlmostEqual(float(row["x"]) * scale, 30, delta=0.5)
        self.assertEqual(self.errors(), [])

    # -- edits kept by object ------------------------------------------------

    def test_kept_edits_come_back_on_their_object_only(self):
        one = self.copy_of_example("dock.level", self.dir / "campaign1")
        two = self.copy_of_example("dock.level", self.dir / "campaign2")
        listed = listing(one, self.dir)
        jeep = next(n for n, row in listed.items() if row["label"] == "jeep_2")
        page_one = self.page_of(one)
        self.find(jeep)
        self.type_into(self.field("x"), "150")
        # The same name in another folder, the same bytes: none of its edits.
        page_two = self.page_of(two, fresh=False)
        self.assertEqual(self.page_csv(), {})
        self.find("2")
        self.type_into(self.field("y"), "7")
        self.open(page_one, fresh=False)
        self.assertEqual({n: (r["fingerprint"], r["x"]) for n, r in self.page_csv().items()},
                         {jeep: (listed[jeep]["fingerprint"], "150")})
        # Another plane lists the objects otherwise: the edit stays on its object.
        for plane in ("xy", "zy"):
            self.page_of(one, "--plane", plane, fresh=False)
            self.assertEqual({n: r["x"] for n, r in self.page_csv().items()}, {jeep: "150"}, plane)
        # The level changed: its edits are stale, shown and offered to drop,
        # and those of the other folder stay.
        status, _, err = run(support.ARGS.plaxit_set, ["-o", str(one), str(one), "3", "z=1"],
                             self.dir)
        self.assertEqual(status, 0, err)
        self.page_of(one, fresh=False)
        self.assertEqual(self.page_csv(), {})
        self.assertTrue(self.element("#stale").is_displayed())
        self.assertTrue(self.element("#stale-text").text.startswith("1 edit of 1 object, "))
        self.open(page_two, fresh=False)
        self.assertEqual({n: r["y"] for n, r in self.page_csv().items()}, {"2": "7"})
        self.open(pathlib.Path(str(one) + ".html"), fresh=False)
        self.element("#drop-stale").click()
        self.assertFalse(self.element("#stale").is_displayed())
        self.open(pathlib.Path(str(one) + ".html"), fresh=False)
        self.assertFalse(self.element("#stale").is_displayed())
        self.open(page_two, fresh=False)
        self.assertEqual({n: r["y"] for n, r in self.page_csv().items()}, {"2": "7"})
        self.assertEqual(self.errors(), [])

    def test_a_path_that_begins_with_anothers_keeps_its_edits_apart(self):
        # "x.level" and "x.level\nb": the one path and a line break begin
        # the other; the edits of the longer stay its own, neither shown as
        # the shorter's stale edits nor dropped with them.
        short = self.copy_of_example("x.level")
        long = self.copy_of_example("x.level\nb")
        self.page_of(long)
        self.find("2")
        self.type_into(self.field("y"), "7")
        self.page_of(short, fresh=False)
        self.assertFalse(self.element("#stale").is_displayed())
        self.driver.execute_script("document.getElementById('drop-stale').click()")
        self.open(pathlib.Path(str(long) + ".html"), fresh=False)
        self.assertEqual({n: r["y"] for n, r in self.page_csv().items()}, {"2": "7"})
        self.assertEqual(self.errors(), [])

    def test_edits_the_browser_refuses_to_keep_never_come_back_outdated(self):
        level = self.copy_of_example("full.level")
        listed = listing(level, self.dir)
        jeep = next(n for n, row in listed.items() if row["label"] == "jeep_2")  # x = 0.0001
        self.page_of(level)
        self.find(jeep)
        self.type_into(self.field("x"), "0")  # kept: the float's bits are 0
        # The browser's storage filled up to the last letter (emptied
        # again after the test, whatever happens, for the tests after it).
        self.addCleanup(self.driver.execute_script, "localStorage.clear()")
        self.driver.execute_script("""
            for (let size = 1 << 22, k = 0; size >= 1; size >>= 1) {
              try { for (;;) localStorage.setItem('filler ' + k++, 'x'.repeat(size)); }
              catch (e) { /* full at this size: a smaller one */ }
            }""")
        self.type_into(self.field("x"), "150")  # needs more room than x = 0
        self.assertIn("not kept by the browser", self.element("#edit-count").text)
        self.assertEqual({n: r["x"] for n, r in self.page_csv().items()}, {jeep: "150"})
        self.open(pathlib.Path(str(level) + ".html"), fresh=False)
        self.assertEqual(self.page_csv(), {})  # not x = 0, edited since
        self.assertEqual(self.errors(), [])

    # -- the command ------------------------------------------------------------

    def test_the_command_keeps_earlier_changes_and_the_copys_page_adds_to_them(self):
        level = self.copy_of_example("dock.level", self.dir / "guarded")
        copy = pathlib.Path(str(level) + ".plaxed")
        status, _, err = run(support.ARGS.plaxit_set, [str(level), "3", "z=1"], self.dir)
        self.assertEqual(status, 0, err)
        earlier = copy.read_bytes()
        before = listing(level, self.dir)
        self.page_of(level)
        self.find("5")
        self.type_into(self.field("x"), "12")
        self.save()
        command = self.commands()["sh"]
        self.assertNotIn(" -o ", command)
        chain = self.element("#saved-chain").text
        self.close_dialog()
        status, _, err = self.run_sh(command, self.downloads)
        self.assertNotEqual(status, 0)
        self.assertIn(b"holds changes that", err)
        self.assertEqual(copy.read_bytes(), earlier)
        # The page said how to go on: the page of the edited copy, whose
        # command adds to it.
        make_page = re.search(r"\((plaxit-map [^)]*)\)", chain).group(1)
        self.assertEqual(shlex.split(make_page), ["plaxit-map", "--html", str(copy)])
        status, _, err = self.run_sh(make_page, self.dir)
        self.assertEqual(status, 0, err)
        self.open(pathlib.Path(str(copy) + ".html"))
        self.find("5")
        self.type_into(self.field("x"), "12")
        self.save()
        words = shlex.split(self.commands()["sh"])
        self.assertEqual(words[:3], ["plaxit-set", "--again", str(level)])
        command = self.commands()["sh"]
        self.close_dialog()
        status, _, err = self.run_sh(command, self.downloads)
        self.assertEqual(status, 0, err)
        after = listing(copy, self.dir)
        self.assertEqual({n for n in before if after[n] != before[n]}, {"3", "5"})
        self.assertEqual((after["3"]["z"], after["5"]["x"]), ("1", "12"))
        self.assertEqual(self.errors(), [])

    def test_commands_run_only_plaxit_set_whatever_the_level_is_called(self):
        # Each name on the page's sh command, run through sh: the copy is
        # written, nothing else runs. A few objects go as arguments; more
        # (the first names) as the saved CSV, run in the downloads folder.
        folder = self.dir / "$(touch pwned) `touch pwned` 'q' ;&"
        folder.mkdir()
        for k, name in enumerate(shell_words.POSIX_NAMES):
            level = folder / name
            many = k < 3
            level.write_bytes(level_of([(b"OBJE", b"box", (float(i), 0, 0, 0, 0, 0), b"yard",
                                         b"box_%d" % i) for i in range(25 if many else 1)]))
            self.page_of(level)
            if many:
                self.element("#find").send_keys("box")
                self.element("#find-all").click()
                self.type_into(self.element("#move-fields input[data-by='x']"), "5")
                self.element("#move").click()
            else:
                self.find("1")
                self.type_into(self.field("x"), "5")
            after, command = self.saved_and_applied(level)
            self.assertEqual({n: r["x"] for n, r in after.items()},
                             {str(i + 1): str(i + 5) for i in range(len(after))}, name)
            words = shlex.split(command)
            self.assertEqual(words[-1] if many else words[1], str(level), name)
            self.assertEqual("--csv" in words, many, name)
        leftovers = [p for p in self.dir.rglob("pwned*")] + list(pathlib.Path.cwd().glob("pwned*"))
        self.assertEqual(leftovers, [])
        self.assertEqual(self.errors(), [])

    def test_commands_for_windows_quote_each_shell_as_it_reads(self):
        level = self.dir / "win.level"
        level.write_bytes(level_of([(b"OBJE", b"box", (1, 2, 3, 0, 0, 0), b"yard", b"crate")]))
        fingerprint = listing(level, self.dir)["1"]["fingerprint"]
        page = self.page_of(level)
        html = page.read_text(encoding="utf-8")
        start = html.index('id="level-data">') + len('id="level-data">')
        end = html.index("</script>", start)
        data = json.loads(html[start:end])
        for path, cmd, powershell, _ in shell_words.WINDOWS_PATHS:
            data.update(path=path, output=path + ".plaxed", copyOf="")
            text = json.dumps(data).replace("<", "\\u003c").replace(">", "\\u003e")
            page.write_text(html[:start] + text.replace("&", "\\u0026") + html[end:],
                            encoding="utf-8")
            self.open(page)
            self.find("1")
            self.type_into(self.field("x"), "5")
            self.save()
            edit = "1@" + fingerprint
            self.assertEqual(self.commands(), {
                "cmd": "plaxit-set.exe %s %s x=5" % (cmd, edit),
                "powershell": ".\\plaxit-set.exe %s '%s' x=5" % (powershell, edit)}, path)
            self.close_dialog()
        # A name that cmd cannot be given gets no cmd command.
        data.update(path='\\\\server\\lev\\say "hi".level')
        text = json.dumps(data).replace("<", "\\u003c").replace(">", "\\u003e")
        page.write_text(html[:start] + text.replace("&", "\\u0026") + html[end:], encoding="utf-8")
        self.open(page)
        self.find("1")
        self.type_into(self.field("x"), "5")
        self.save()
        self.assertEqual(self.commands(), {})
        self.assertIn("no command can show as it runs", self.element("#saved-text").text)
        self.close_dialog()
        self.assertEqual(self.errors(), [])

    # -- editing -------------------------------------------------------------------

    def test_tab_keeps_every_typed_value(self):
        level = self.copy_of_example("tab.level")
        self.page_of(level)
        self.find("1")
        self.field("x").click()
        self.select_all_typed()
        self.type_keys("121", Keys.TAB, "7", Keys.TAB, "-3", Keys.TAB, "45", Keys.TAB)
        row = self.page_csv()["1"]
        self.assertEqual((row["x"], row["y"], row["z"], row["rx"]), ("121", "7", "-3", "45"))
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("data-field"), "ry")
        self.assertEqual(self.errors(), [])

    def test_move_by_exact_amounts(self):
        level = self.copy_of_example("by.level")
        self.page_of(level)
        before = listing(level, self.dir)
        jeep = next(n for n, row in before.items() if row["label"] == "jeep_2")  # x = 0.0001
        self.find(jeep)
        self.element("#fit").click()
        self.click(self.screen_of(1), Keys.SHIFT)  # and the fuel crate
        self.assertEqual(sorted(self.panel_numbers()), sorted([jeep, "1"]))
        by = {"x": "20", "y": "0", "z": "-5"}
        for name, value in by.items():
            self.type_into(self.element("#move-fields input[data-by='%s']" % name), value)
        self.element("#move").click()
        rows = self.page_csv()
        for n in (jeep, "1"):
            for name in ("x", "z"):
                want = float32(float32(float(before[n][name])) + float(by[name]))
                self.assertEqual(float32(float(rows[n][name])), want, (n, name))
            self.assertNotIn("y", rows[n])
        self.assertEqual(rows[jeep]["x"], "20.0001")
        self.undo()
        self.assertEqual(self.page_csv(), {})
        self.assertEqual(self.errors(), [])

    def test_a_new_box_replaces_the_selection_and_shift_adds(self):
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
            pathlib.Path(str(level) + ".plaxed").unlink(missing_ok=True)  # the last case's
            self.page_of(level)
            # Something selected by Find, which moves the view; then the
            # whole map, panned with the right button.
            self.find(number_at[4, 3])
            self.element("#fit").click()
            self.drag(self.screen_of(number_at[2, 0]), (-40, 10), button=MouseButton.RIGHT)
            self.assertEqual(self.panel_numbers(), [number_at[4, 3]])
            scale = self.scale()
            origin = self.screen_of(number_at[0, 0])

            def screen(column, row):  # 100 apart in x to the right, in z up
                return (origin[0] + 100 * column * scale, origin[1] - 100 * row * scale)
            for place, by in first:
                self.drag(screen(*place), (round(100 * by[0] * scale), round(-100 * by[1] * scale)))
            # A new box replaces the selection.
            corner = screen(*start)
            self.drag(corner, [round(b - a) for a, b in zip(corner, screen(*end))])
            chosen = sorted(number_at[place] for place in inside)
            self.assertEqual(sorted(self.panel_numbers()), chosen, inside)
            # Shift adds a box to the selection.
            self.drag(screen(3.6, 2.6), (round(60 * scale), round(-50 * scale)), Keys.SHIFT)
            chosen = sorted(chosen + [number_at[4, 3]])
            self.assertEqual(sorted(self.panel_numbers()), chosen)
            was = self.positions(before, before, ("x", "z"))
            grabbed = number_at[inside[-1]]
            dragged = (-43, 31)
            self.drag(self.screen_of(grabbed), dragged)
            after, _ = self.saved_and_applied(level)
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

    def test_snap_puts_the_grabbed_mark_on_the_grid_along_the_axes_dragged(self):
        level = self.dir / "snap.level"
        grid_level(level)
        number, was = next((n, row) for n, row in listing(level, self.dir).items()
                           if row["label"] == "mark_1_2")
        cases = [  # zoomed in by, the drag, the key held while dragging, whether it snaps
            (1, (37, -23), None, True),
            (1, (37, -23), Keys.ALT, False),
            (100, (37, -23), None, True),  # a grid step below 1
            (1, (37, 0), None, True),  # across only: z stays as it was
            (1, (0, -23), None, True),  # up only: x stays
        ]
        for zoom, dragged, holding, snaps in cases:
            self.page_of(level)
            self.driver.find_element(By.ID, "snap").click()
            self.driver.execute_script("plaxitPage.zoom(%s)" % zoom)
            self.find(number)  # centred on it
            step = self.grid_step()
            scale = self.scale()
            self.drag(self.screen_of(number), dragged, holding)
            row = self.page_csv()[number]
            case = (zoom, dragged, holding, step)
            for field, pixels in (("x", dragged[0]), ("z", -dragged[1])):
                if pixels == 0:
                    self.assertNotIn(field, row, case)
                    continue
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
            self.click(self.screen_of(other), Keys.SHIFT)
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

    def test_every_edited_object_is_marked_on_the_map(self):
        level = self.dir / "marked.level"
        grid_level(level)
        number = {row["label"]: n for n, row in listing(level, self.dir).items()}
        self.page_of(level)
        for label, field in (("mark_1_1", "y"), ("mark_3_2", "rz")):  # neither moves it
            self.find(number[label])
            x, y = self.screen_of(number[label])
            flag = (x + MARK + 3, y - MARK - 4)
            self.assertNotEqual(self.over_pixel(*flag)[:3], HIGHLIGHT, label)
            self.type_into(self.field(field), "99")
            self.assertEqual(self.over_pixel(*flag), HIGHLIGHT + (255,), label)
            self.undo()
            self.assertNotEqual(self.over_pixel(*flag)[:3], HIGHLIGHT, label)
        self.assertEqual(self.errors(), [])

    def test_labels_never_overlap(self):
        # A crowded village: 300 objects within 40 units, and two far
        # corners that make the whole map wide.
        rng = random.Random(7)
        records = [(b"OBJE", b"hut", (rng.uniform(0, 40), 0, rng.uniform(0, 40), 0, 0, 0),
                    b"village", b"hut_%d" % i) for i in range(300)]
        records += [(b"OBJE", b"box", (-400, 0, -400, 0, 0, 0), b"edge", b"a"),
                    (b"OBJE", b"box", (400, 0, 400, 0, 0, 0), b"edge", b"b")]
        level = self.dir / "village.level"
        level.write_bytes(level_of(records))
        self.page_of(level)
        centre = self.screen_of(1)
        for zoomed in range(3):
            if zoomed:
                self.wheel(centre, 3)
            boxes = self.driver.execute_script("return plaxitPage.labels()")
            if not zoomed:  # crowded: some marks go without
                self.assertGreater(len(boxes), 10)
                self.assertLess(len(boxes), self.driver.execute_script("return plaxitPage.marks()"))
            for a in range(len(boxes)):
                for b in range(a):
                    p, q = boxes[a], boxes[b]
                    overlap = (p[0] < q[0] + q[2] and q[0] < p[0] + p[2] and
                               p[1] < q[1] + q[3] and q[1] < p[1] + p[3])
                    self.assertFalse(overlap, (zoomed, p, q))
        # Where there is room, every mark has its number.
        level = self.dir / "roomy.level"
        grid_level(level)
        self.page_of(level)
        self.assertEqual(len(self.driver.execute_script("return plaxitPage.labels()")), 20)
        self.assertEqual(self.errors(), [])

    def test_fields_in_rows_and_every_control_named(self):
        level = self.copy_of_example("names.level")
        self.page_of(level)
        self.find("2")
        inputs = self.driver.find_elements(By.CSS_SELECTOR, "#records input[data-field]")
        self.assertEqual([e.accessible_name for e in inputs], ["x", "y", "z", "rx", "ry", "rz"])
        tops = [e.rect["y"] for e in inputs]
        self.assertEqual(len({round(t) for t in tops[:3]}), 1, tops)
        self.assertEqual(len({round(t) for t in tops[3:]}), 1, tops)
        self.assertGreater(tops[3], tops[0])
        lefts = [e.rect["x"] for e in inputs]
        self.assertEqual([round(v) for v in lefts[:3]], [round(v) for v in lefts[3:]])
        named = {"find": "Find", "save": "Save edits", "undo": "Undo", "redo": "Redo",
                 "zoom-in": "Zoom in", "zoom-out": "Zoom out", "fit": "Whole map",
                 "find-next": "Next match", "find-previous": "Previous match",
                 "find-all": "Select all matches", "snap": "Snap to grid"}
        for element_id, name in named.items():
            self.assertEqual(self.driver.find_element(By.ID, element_id).accessible_name, name)
        self.assertEqual([e.accessible_name for e in self.driver.find_elements(
            By.CSS_SELECTOR, "#move-fields input")], ["\u0394x", "\u0394y", "\u0394z"])
        self.assertEqual(self.errors(), [])

    # -- drawing, finding, data --------------------------------------------------

    def test_every_drawn_mark_is_painted_where_it_stands(self):
        # The marks are drawn on a canvas of their own between the grid and
        # what is drawn over them: at each mark's centre that canvas must
        # be in the window, under the pointer, and painted there.
        level = self.copy_of_example("painted.level")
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
        level = self.copy_of_example("firefox.level")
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
        level = self.copy_of_example("find.level")
        self.page_of(level)
        labels = {row["label"]: n for n, row in listing(level, self.dir).items()}
        crate, spitfire, decoy, jeep = (labels[k] for k in (
            "fuel_crate", "spitfire_1", "decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ", "jeep_2"))
        cases = [  # what is typed, the keys pressed, the objects selected by each
            ("jeep", [Keys.ENTER], [jeep]),
            ("RUNWAY", [Keys.ENTER], [spitfire]),  # a room, in any case
            ("sign", [Keys.ENTER], [decoy]),  # a type
            ("willys", [Keys.ENTER], [jeep]),  # a name
            ("_", [Keys.ENTER] * 5, [crate, spitfire, decoy, jeep, crate]),  # on, then round
            ("_", [Keys.SHIFT + Keys.ENTER] * 2, [jeep, decoy]),  # back
        ]
        for typed, keys, selected in cases:
            box = self.driver.find_element(By.ID, "find")
            box.clear()
            box.send_keys(typed)
            for key, expected in zip(keys, selected):
                box.send_keys(key)
                self.assertEqual(self.panel_numbers(), [expected], typed)
        self.find("a")
        self.element("#find-next").click()
        self.assertEqual(self.panel_numbers(), [spitfire])
        self.element("#find-previous").click()
        self.assertEqual(self.panel_numbers(), [crate])
        self.element("#find-all").click()
        self.assertEqual(sorted(self.panel_numbers()), sorted([crate, spitfire, decoy, jeep, "4"]))
        self.assertEqual(self.find("nothing-like-this"), "no match")

    def test_typed_values_are_saved_as_the_shortest_text_of_their_float(self):
        level = self.copy_of_example("typed.level")
        self.page_of(level)
        number = next(n for n, row in listing(level, self.dir).items() if row["label"] == "fuel_crate")
        self.find(number)
        cases = [  # typed in the panel, the CSV cell
            ("0.1", "0.1"), ("16777217", "16777216"), ("-0", "-0"), ("1e-45", "1e-45"),
            ("123456.789", "123456.79"), ("3.4028235e38", "3.4028235e+38"),
        ]
        for typed, cell in cases:
            self.type_into(self.field("y"), typed)
            rows = self.driver.execute_script("return plaxitPage.csv()").split("\r\n")
            self.assertEqual(rows[0], "number,fingerprint,y", typed)
            self.assertEqual(rows[1].split(",")[2], cell, typed)
        field = self.field("y")
        self.type_into(field, "1e39")  # too large for a float: refused, marked
        self.assertIn("bad", field.get_attribute("class"))

    def test_a_typed_value_that_looks_like_display_rounding_is_applied(self):
        # -0.00123457 is what a spreadsheet's General format shows of
        # -0.001234567; typed on the page it is an edit all the same, which
        # the page's command must apply rather than leave as rounding: as
        # an argument, and in the CSV of more objects.
        for count in (1, 25):
            level = self.dir / ("rounding%d.level" % count)
            level.write_bytes(level_of([(b"OBJE", b"box", (13.7, -0.001234567, 27.3, 0, 0, 0),
                                         b"yard", b"crate_%d" % i) for i in range(count)]))
            self.page_of(level)
            self.element("#find").send_keys("crate")
            self.element("#find-all").click()
            for n in range(1, count + 1):
                if n <= 3:
                    self.type_into(self.field("y", n), "-0.00123457")
            if count > 3:  # the rest by an exact move of all
                self.type_into(self.element("#move-fields input[data-by='x']"), "1")
                self.element("#move").click()
            after, _ = self.saved_and_applied(level)
            for n in range(1, min(count, 3) + 1):
                self.assertEqual(float32(float(after[str(n)]["y"])), float32(-0.00123457), count)
        self.assertEqual(self.errors(), [])

    def test_the_page_draws_and_names_what_its_data_says(self):
        # The colours and the edited copy's name (with its Windows rule,
        # which only the programs know) reach the script in its data, never
        # as a copy in the script: a page given others shows those.
        level = self.copy_of_example("data.level")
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
        colour = data["objects"]["colour"]
        import base64
        number = base64.b64decode(colour).index(0) + 1
        x, y = self.screen_of(number)
        painted = self.driver.execute_script("""
            const layer = document.querySelector('#plot canvas.marks');
            const r = layer.getBoundingClientRect();
            return Array.from(layer.getContext('2d').getImageData(
                Math.round(arguments[0] - r.left), Math.round(arguments[1] - r.top), 1, 1)
                .data.slice(0, 3));""", x, y)
        self.assertEqual(painted, [1, 2, 3])
        self.find("1")
        self.type_into(self.field("y"), "7")
        self.save()
        self.assertIn("it writes the edited copy, " + elsewhere + ", and leaves the level",
                      self.element("#saved-text").text)
        self.close_dialog()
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
        shown = [None, None, None, None, "\\u202Eevil\\u2066", "\\u0001\\u001B[31m\\u007F",
                 "caf\\xE9\\xFF\\xFE", "\\u2028line", None]
        records = [(b"MODL", b"jet", (10.0 * i, 0, 5.0 * i, 0, 0, 0), text, text, text)
                   for i, text in enumerate(hostile)]
        level = self.dir / "it's <img src=x onerror=window.ran=1>.level"
        level.write_bytes(level_of(records))
        self.page_of(level)
        driver = self.driver
        self.assertIsNone(driver.execute_script("return window.ran"))
        self.assertEqual(len(driver.find_elements(By.TAG_NAME, "script")), 2)
        self.assertEqual(len(driver.find_elements(By.TAG_NAME, "img")), 0)
        self.assertEqual(driver.title, "it's <img src=x onerror=window.ran=1>.level - plaxit-map")
        box = driver.find_element(By.ID, "find")
        for i, text in enumerate(shown):
            box.clear()
            box.send_keys(str(i + 1), Keys.ENTER)
            label = driver.find_element(By.CSS_SELECTOR, "#records tr:nth-child(3) td")
            seen = driver.execute_script("return arguments[0].textContent", label)
            self.assertGreater(len(seen), 0)
            self.assertLess(len(seen), 300)
            if text:
                self.assertEqual(seen, text)
            self.assertIsNone(re.search("[\u0000-\u001f\u007f-\u009f\u2028\u2029\u202a-\u202e"
                                        "\u2066-\u2069]", seen), seen)
        self.assertIsNone(driver.execute_script("return window.ran"))
        self.assertEqual(self.errors(), [])


if __name__ == "__main__":
    sys.argv = support.parse_arguments()
    unittest.main()
