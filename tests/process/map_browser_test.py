#!/usr/bin/env python3
"""plaxit-map's SVG as a modder sees it: opened from disk in headless
Chromium (driven by Selenium), where the pointer at the centre of each mark
must show that mark's hover text (document.elementFromPoint tells what the
pointer would hit), every text must lie inside the picture, the picture
must fit the window, and faint marks must be lighter, not transparent.

Needs Debian's chromium, chromium-driver and python3-selenium; CMake runs
it with the system's Python, which has Selenium.

Usage: map_browser_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                           --plaxit-map PATH --examples DIR [--emulator CMD]
"""
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

import process_support as support
from make_map_level import map_level
from process_support import FOLDER_PREFIX, command_for, example_record, read, write

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:  # reported by the test, which then fails
    webdriver = None

CHROMEDRIVER = "/usr/bin/chromedriver"
WINDOW = (1280, 900)

# For each mark: its drawn centre (from its shape, not its hit spot) in the
# window, what the pointer hits there, and the hover text of the mark hit.
HOVER_SCRIPT = """
const failures = [];
const marks = document.querySelectorAll('g[id^="mark-"], g[id^="outside-"]');
for (const mark of marks) {
  const shape = mark.querySelector('circle:not(.ring):not(.h), rect, path');
  let x = 0, y = 0;
  if (shape.tagName === 'circle') { x = shape.cx.baseVal.value; y = shape.cy.baseVal.value; }
  else if (shape.tagName === 'rect') {
    x = shape.x.baseVal.value + shape.width.baseVal.value / 2;
    y = shape.y.baseVal.value + shape.height.baseVal.value / 2;
  }  // a wedge: its point is its own origin, placed by its transform
  const at = new DOMPoint(x, y).matrixTransform(shape.getScreenCTM());
  let hit = document.elementFromPoint(at.x, at.y);
  while (hit && !(hit.tagName === 'g' && hit.id)) hit = hit.parentNode;
  const title = hit ? hit.querySelector(':scope > title').textContent : '';
  const number = mark.id.split('-')[1];
  const names = hit && (title.startsWith('#' + number + ' ') ||
                        title.includes('\\n#' + number + ' '));
  if (!hit || hit !== mark || !names)
    failures.push(mark.id + ' at ' + at.x.toFixed(1) + ',' + at.y.toFixed(1) + ' shows ' +
                  (hit ? hit.id + ': ' + title.split('\\n')[0] : 'nothing'));
}
return [marks.length, failures];
"""

# Every text's box against the picture's, in the picture's units; the
# picture's and the notes' boxes against the window.
FIT_SCRIPT = """
const svg = document.documentElement;
const view = svg.viewBox.baseVal;
const out = [];
for (const text of document.querySelectorAll('text')) {
  const box = text.getBBox();
  if (box.x < -0.5 || box.y < -0.5 || box.x + box.width > view.width + 0.5 ||
      box.y + box.height > view.height + 0.5)
    out.push('text "' + text.textContent.slice(0, 40) + '" reaches ' +
             (box.x + box.width).toFixed(1) + ' of ' + view.width);
}
for (const part of [svg, document.getElementById('notes')]) {
  const r = part.getBoundingClientRect();
  if (r.width > 0 && (r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5))
    out.push((part.id || 'the picture') + ' runs out of the window: ' +
             r.right + 'x' + r.bottom);
}
return out;
"""

# The fill and opacity of each mark's shape, faint or not.
STYLE_SCRIPT = """
return Array.from(document.querySelectorAll('g.m, g.o')).map(mark => {
  const shape = mark.querySelector('circle:not(.ring):not(.h), rect, path');
  const style = getComputedStyle(shape);
  return [mark.id, mark.classList.contains('f'), style.fill, style.opacity,
          getComputedStyle(mark).opacity];
});
"""


def run(program, args, cwd):
    done = subprocess.run(command_for(args, program=program), cwd=cwd,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300)
    return done.returncode, done.stdout, done.stderr


class MapInBrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = None
        if webdriver is None or not os.path.exists(CHROMEDRIVER):
            return
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--window-size=%d,%d" % WINDOW):
            options.add_argument(argument)
        cls.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        if cls.driver:
            cls.driver.quit()

    def setUp(self):
        # Where CI installs them, the test must run: it fails, never skips.
        self.assertIsNotNone(self.driver, "needs chromium, chromium-driver and python3-selenium")
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX)
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def open_map(self, level, *args):
        """Draws `level` (a file in the test's folder) and opens the map."""
        status, _, err = run(support.ARGS.plaxit_map, [level, "-o", level + ".svg"] + list(args),
                             self.dir)
        self.assertEqual((0, b""), (status, err))
        self.driver.get(pathlib.Path(self.path(level + ".svg")).as_uri())

    def check_hover_names_each_mark(self, expect_marks):
        count, failures = self.driver.execute_script(HOVER_SCRIPT)
        self.assertEqual([], failures)
        self.assertEqual(expect_marks, count)

    def check_fits(self):
        self.assertEqual([], self.driver.execute_script(FIT_SCRIPT))

    def test_the_example_level(self):
        write(self.path("dock.level"), read(os.path.join(support.ARGS.examples, "dock.level")))
        self.open_map("dock.level")
        self.check_hover_names_each_mark(4)
        self.check_fits()

    def test_a_generated_level_of_400_objects(self):
        write(self.path("town.level"), map_level(400))
        self.open_map("town.level")
        # 400 records drawn: the pile of 20 at the origin shares one mark,
        # and so do four pairs that stand within a few pixels.
        self.check_hover_names_each_mark(377)
        self.check_fits()
        # With a word: faint marks are lighter colours, fully opaque, and
        # still name themselves.
        self.open_map("town.level", "hangar")
        self.check_hover_names_each_mark(377)
        faint = 0
        for mark, is_faint, fill, opacity, group_opacity in self.driver.execute_script(STYLE_SCRIPT):
            self.assertEqual(("1", "1"), (opacity, group_opacity), mark)
            channels = [int(c) for c in fill[fill.index("(") + 1:-1].split(",")[:3]]
            if is_faint:
                faint += 1
                self.assertGreaterEqual(min(channels), 170, (mark, fill))
        self.assertGreater(faint, 100)

    def test_moves_leave_every_mark_in_reach(self):
        write(self.path("town.level"), map_level(400))
        # Arrows, a move along y (a ring), and nudges far too small for an
        # arrow (hollow diamonds), none of which may hide a mark.
        status, _, err = run(support.ARGS.plaxit_set, [
            "town.level", "10", "x=0", "30", "z=100", "31", "x=1", "z=1", "40", "y=55",
            "50", "x+=0.01", "60", "z-=0.01"], self.dir)
        self.assertEqual((0, b""), (status, err))
        self.open_map("town.level.plaxed", "--from", "town.level")
        # #31, moved next to the pile at the origin, joins its mark.
        for number in (50, 60):
            self.assertEqual(1, len(self.driver.find_elements(
                "css selector", "#move-%d path.sm" % number)), number)
        self.check_hover_names_each_mark(376)
        self.check_fits()

    def test_wide_texts_stay_inside_the_picture(self):
        texts = [b"W" * 200, "\u95a2\u5361".encode() * 100, ("e\u0301" * 300).encode(),
                 "\U0001F6E9".encode() * 100, b"M" * 40]
        data = b"FHOU"
        for i, text in enumerate(texts):
            data += example_record(b"MODL", b"jet", (i * 10, 0, i * 10, 0, 0, 0), text, text, text)
        name = "W" * 60 + ".level"
        write(self.path(name), data)
        self.open_map(name, "W" * 60)
        self.check_hover_names_each_mark(len(texts))
        self.check_fits()


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
