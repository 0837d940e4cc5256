#!/usr/bin/python3
"""The spreadsheet round trip in a real LibreOffice Calc, headless and driven
through its UNO bridge, in an en-US and a de-DE profile: plaxit-list's CSV
opened with the import dialog's defaults (comma, semicolon and tab all
ticked), cells changed as a modder changes them, a number format put on a
column, the sheet saved as Text CSV as "Keep current format" saves it, and
the file applied with plaxit-set. Only the changed cells may change the
level: the output must be byte for byte what plaxit-set makes from the same
edits typed as arguments. Where a number format rounded cells, plaxit-set
first writes nothing and names them, then applies exactly the edits with
--keep-rounded.

Usage: spreadsheet_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                           --examples DIR
Needs Debian's libreoffice-calc-nogui and python3-uno (run by
/usr/bin/python3); skips without them.
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import process_support as support
from process_support import FOLDER_PREFIX, read, run

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.lang import Locale
except ImportError:
    uno = None

CSV_FILTER = "Text - txt - csv (StarCalc)"
# The import dialog as it first opens: separators comma, semicolon and tab
# ticked, text delimiter ", character set UTF-8 (76), from line 1, the
# language left to the profile's locale setting.
IMPORT_DEFAULTS = "44/59/9,34,76,1,,0,false,false,true,false,false,0,false"
# What "Keep current format" writes after such an import: separator comma,
# text delimiter ", UTF-8, cells saved as shown.
SAVE_AS_CSV = "44,34,76,1"


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


class Calc:
    """A headless LibreOffice with a profile of its own whose locale
    setting is `locale` (as "de-DE"); closed on exit."""

    def __init__(self, locale, folder):
        self.locale = locale
        self.profile = os.path.join(folder, "profile-" + locale)
        self.pipe = "plaxit_calc_%d_%s" % (os.getpid(), locale)

    def __enter__(self):
        os.makedirs(os.path.join(self.profile, "user"))
        with open(os.path.join(self.profile, "user", "registrymodifications.xcu"), "w") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                    '<oor:items xmlns:oor="http://openoffice.org/2001/registry">\n')
            for name in ("ooSetupSystemLocale", "ooLocale"):
                f.write('<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="%s" '
                        'oor:op="fuse"><value>%s</value></prop></item>\n' % (name, self.locale))
            f.write("</oor:items>\n")
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
             "--accept=pipe,name=%s;urp;" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 120
        while True:
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.process.kill()
                    raise RuntimeError("LibreOffice did not start")
                time.sleep(0.5)
        self.desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        return self

    def __exit__(self, *_):
        try:
            self.desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def edit(self, source, target, cells, number_format):
        """Opens `source` as the import dialog's defaults do, sets each
        (object, column, value) of `cells` (a number, a text, or a formula
        that starts with =), puts
        `number_format` (a format code in the profile's language) on the
        x column, and saves the sheet to `target` as CSV."""
        document = self.desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(source), "_blank", 0,
            (prop("FilterName", CSV_FILTER), prop("FilterOptions", IMPORT_DEFAULTS),
             prop("Hidden", True)))
        try:
            sheet = document.Sheets.getByIndex(0)
            header = [sheet.getCellByPosition(c, 0).String for c in range(16)]
            if number_format:
                language, country = self.locale.split("-")
                where = Locale(language, country, "")
                formats = document.NumberFormats
                key = formats.queryKey(number_format, where, False)
                if key == -1:
                    key = formats.addNew(number_format, where)
                sheet.Columns.getByIndex(header.index("x")).NumberFormat = key
            for number, column, value in cells:
                # Object N stands in row N: the header takes row 0.
                cell = sheet.getCellByPosition(header.index(column), number)
                if isinstance(value, str) and value.startswith("="):
                    cell.setFormula(value)  # in the API's own grammar, English
                elif isinstance(value, str):
                    cell.setString(value)
                else:
                    cell.setValue(value)
            document.storeToURL(uno.systemPathToFileUrl(target),
                                (prop("FilterName", CSV_FILTER),
                                 prop("FilterOptions", SAVE_AS_CSV)))
        finally:
            document.close(True)


# locale, plaxit-list's CSV form, the x column's number format, the cells
# changed in the sheet, the same edits as plaxit-set's arguments, and the
# count of x cells the format rounds (object 4's, inside object 3's label,
# among them).
CASES = [
    ("en-US", "--csv", None, [(5, "x", 12.0)], ["5", "x=12"], 0),
    # Saved back separated by commas, with quoted decimal commas.
    ("de-DE", "--csv=semicolon", None, [(5, "x", 12.5), (2, "room", "gablegarden")],
     ["5", "x=12.5", "2", "room=gablegarden"], 0),
    # 194.25565 and 1e-04 as 194.26 and 0.00; as 194 and 0, and 120.5 as
    # 121; as 1.94E+02 and 1.21E+02.
    ("en-US", "--csv", "0.00", [(2, "y", 31.0)], ["2", "y=31"], 2),
    ("de-DE", "--csv=semicolon", "0,00", [(1, "z", -3.75)], ["1", "z=-3.75"], 2),
    ("en-US", "--csv", "0", [(2, "y", 31.0)], ["2", "y=31"], 3),
    ("de-DE", "--csv=semicolon", "0", [(1, "z", -3.75)], ["1", "z=-3.75"], 3),
    ("en-US", "--csv", "0.00E+00", [(3, "z", 7.5)], ["3", "z=7.5"], 2),
    ("de-DE", "--csv=semicolon", "0,00E+00", [(3, "z", 7.5)], ["3", "z=7.5"], 2),
]


HINT_SEMICOLON = (b"if the spreadsheet's language writes decimal commas (German, French), list "
                  b"the level with plaxit-list --csv=semicolon and open that file instead")
HINT_PLAIN = (b"if the spreadsheet's language writes full stops (English), list the level with "
              b"plaxit-list --csv and open that file instead")
# A form that does not suit the spreadsheet's language, on a level whose
# object 1 has x = 13.125: locale, form, the cells changed, and what the
# refusal says. German Calc reads plain --csv's 13.125 as 13125, 0.5 as
# text (so a formula on it gives an error); English Calc reads
# --csv=semicolon's 13,125 as 13125.
LANGUAGE_CASES = [
    ("de-DE", "--csv", [(5, "x", 12.0)],
     b"line 2, column x: '13125': the level has 13.125, whose decimal mark a spreadsheet took "
     b"for digit grouping; " + HINT_SEMICOLON),
    # J4: object 3's z, 0.5, which German Calc took as text; the error is
    # saved in English whatever the locale.
    ("de-DE", "--csv", [(1, "x", "=J4+0.5")],
     b"line 2, column x: '#VALUE!': it is not a number; " + HINT_SEMICOLON),
    ("en-US", "--csv=semicolon", [(5, "x", 12.0)],
     b"line 2, column x: '13125': the level has 13.125, whose decimal mark a spreadsheet took "
     b"for digit grouping; " + HINT_PLAIN),
]


@unittest.skipIf(uno is None or not shutil.which("soffice"),
                 "needs libreoffice-calc-nogui and python3-uno")
class LibreOfficeRoundTripTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=FOLDER_PREFIX)
        self.addCleanup(shutil.rmtree, self.folder, True)
        shutil.copyfile(os.path.join(support.ARGS.examples, "dock.level"), self.path("dock.level"))

    def path(self, name):
        return os.path.join(self.folder, name)

    def listed(self, form, level="dock.level"):
        listed = self.path("listed.csv")
        with open(listed, "wb") as out:
            status, _, err = run([form, level], self.folder, program=support.ARGS.plaxit_list,
                                 stdout=out)
        self.assertEqual((0, b""), (status, err))
        return listed

    def set(self, *args):
        return run(list(args), self.folder, program=support.ARGS.plaxit_set)

    def test_only_the_cells_changed_in_calc_change_the_level(self):
        status, _, err = self.set("-q", "-o", "x13.level", "dock.level", "1", "x=13.125")
        self.assertEqual((0, b""), (status, err))
        # One LibreOffice a locale: each start takes seconds.
        for profile in ("en-US", "de-DE"):
            with Calc(profile, self.folder) as calc:
                for locale, form, number_format, cells, arguments, rounded in CASES:
                    if locale != profile:
                        continue
                    with self.subTest(locale=locale, form=form, number_format=number_format):
                        calc.edit(self.listed(form), self.path("edited.csv"), cells,
                                  number_format)
                        self.check(arguments, rounded)
                for locale, form, cells, refusal in LANGUAGE_CASES:
                    if locale != profile:
                        continue
                    with self.subTest(locale=locale, form=form, cells=cells):
                        calc.edit(self.listed(form, "x13.level"), self.path("edited.csv"),
                                  cells, None)
                        status, out, err = self.set("--csv", "edited.csv", "-o",
                                                    "by-calc.level", "x13.level")
                        self.assertEqual((2, b""), (status, out), err)
                        self.assertIn(b"edited.csv: " + refusal + b"; nothing was written\n",
                                      err)

    def check(self, arguments, rounded):
        for name in ("by-calc.level", "by-hand.level"):
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        status, _, err = self.set("-q", "-o", "by-hand.level", "dock.level", *arguments)
        self.assertEqual((0, b""), (status, err))
        apply = ["--csv", "edited.csv", "-o", "by-calc.level", "dock.level"]
        status, out, err = self.set(*apply)
        if rounded:
            # Asked, not guessed: nothing written, each rounded cell named.
            self.assertEqual((2, b""), (status, out), err)
            message = err.decode().splitlines()
            self.assertIn("edited.csv: %d number cells may be display rounding" % rounded,
                          message[0])
            self.assertEqual(rounded, sum(", column x: '" in line for line in message))
            self.assertFalse(os.path.exists(self.path("by-calc.level")))
            status, out, err = self.set("--keep-rounded", *apply)
            self.assertEqual(0, status, err)
            self.assertIn(b"%d number cells that may be display rounding were left as the "
                          b"level has them" % rounded, err)
        else:
            self.assertEqual((0, b""), (status, err), out.decode(errors="replace"))
        changed = len(arguments) // 2
        self.assertTrue(out.endswith(b"%d object%s changed (%d value%s)\n" % (
            changed, b"s" if changed > 1 else b"", changed,
            b"s" if changed > 1 else b"")), out.decode(errors="replace"))
        self.assertTrue(read(self.path("by-calc.level")) == read(self.path("by-hand.level")),
                        "the level saved from Calc differs from the edits typed")


if __name__ == "__main__":
    unittest.main(argv=support.parse_arguments())
