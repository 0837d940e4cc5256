#!/usr/bin/env python3
"""Tests of cmake/check_layout.py on small trees made here: a tree laid out
right passes, and each include against the direction, each way of writing
one, and each folder of code without a place fails with its own line.

Usage: check_layout_test.py
"""
import importlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                     "check_layout.py")
sys.path.insert(0, os.path.dirname(CHECK))
check = importlib.import_module("check_layout")

# As cmake/Layout.cmake passes them, bottom up. records uses level alone, so
# that platform lies below it without being named; text lies beside level
# and records.
DECLARED = ["platform=", "level=platform", "text=platform", "records=level",
            "map=records,level,text,platform", "programs=map,records,level,text,platform",
            "plaxit-map.cc=programs", "plaxit-list.cc=programs"]

RIGHT = {
    "platform/files.h": "#include <string>\n",
    # A quoted header is found beside its includer first.
    "platform/posix/files.cc": '#include "platform/files.h"\n#include "posix_error.h"\n'
                               "#include <unistd.h>\n",
    "platform/posix/posix_error.h": "#include <cerrno>\n",
    "level/level_image.h": '#include "platform/files.h"\n',
    # level may not use map/: these name the standard header <map>, or no
    # include at all.
    "level/text_end.cc": "#include <map>\n"
                         '#include "map"\n'
                         "#include <string>\n"
                         '#include "level/level_image.h"\n'
                         "// #include <map/svg_map.h>\n"
                         '/* #include "programs/map_program.h" */\n'
                         'const char* text = "#include <map/svg_map.h>";\n'
                         'const char* raw = R"(\n#include <map/svg_map.h>\n)";\n'
                         "const int count = 1'000;\n",
    "level/tables.inc": '#include "level/level_image.h"\n',
    # The compiler finds a quoted header beside its includer before it looks
    # from the top: this one is level's own, whatever its path's first name.
    "level/map/legend.h": "",
    "level/legend.cc": '#include "map/legend.h"\n',
    "text/utf8_text.hpp": "#include <platform/files.h>\n",
    "records/record_csv.h": "",
    "records/record_csv.cc": "#include <level/level_image.h>\n"
                             '#include "record_csv.h"\n'
                             '#include "level/tables.inc"\n',
    "map/svg_map.h": '#include "records/record_csv.h"\n#include <vector>\n',
    # map/page_assets.h is generated in the build tree.
    "map/svg_map.cc": '#include "map/svg_map.h"\n#include "map/page_assets.h"\n'
                      '#include "text/utf8_text.hpp"\n#include <nlohmann/json.hpp>\n',
    "programs/map_program.h": '#include "map/svg_map.h"\n',
    "plaxit-map.cc": '#include "programs/map_program.h"\n#include <iostream>\n',
    "tests/level/level_image_test.cc": '#include "level/level_image.h"\n'
                                       '#include "platform/files.h"\n'
                                       '#include "tests/support/temp_dir.h"\n'
                                       '#include "tests/level/level_helper.h"\n'
                                       "#include <gtest/gtest.h>\n",
    "tests/level/level_helper.h": "",
    "tests/platform/posix/file_mapping_test.cc": '#include "platform/files.h"\n',
    "tests/support/temp_dir.h": '#include "programs/map_program.h"\n'
                                '#include "tests/support/level_fixture.h"\n',
    "tests/support/level_fixture.h": '#include "level/level_image.h"\n',
    "tests/process/hold_open.cc": "#include <fstream>\n",
    "tests/process/process_support.py": "import os\n",
    "tests/cmake/check_layout_test.py": "import unittest\n",
    "fuzz/level_fuzzer.cc": '#include "programs/map_program.h"\n#include "level/level_image.h"\n',
    "bench/plaxit_bench.cc": '#include <benchmark/benchmark.h>\n#include "map/svg_map.h"\n',
    "examples/make_example_level.py": "import struct\n",
    # Not read: a build tree, a hidden folder.
    "build/dev/CMakeCache.txt": "",
    "build/dev/CMakeFiles/CompilerId/CMakeCXXCompilerId.cpp": '#include "programs/x.h"\n',
    ".git/hooks/x.cc": '#include "programs/x.h"\n',
}

ABOVE = "level/wrong.cc:{line}: level includes map/, a folder above it"

# What: (file added to the right tree, its text, the one line reported).
WRONG = [
    ("an angle-bracket include against the direction",
     "level/wrong.cc", "#include <map/svg_map.h>\n", ABOVE.format(line=1)),
    ("a quoted include against the direction",
     "level/wrong.cc", '#include "records/record_csv.h"\n',
     "level/wrong.cc:1: level includes records/, a folder above it"),
    ("a generated header of a folder above",
     "level/wrong.cc", '#include "map/page_assets.h"\n', ABOVE.format(line=1)),
    ("a folder below that USES does not name",
     "records/wrong.cc", '#include "platform/files.h"\n',
     "records/wrong.cc:1: records includes platform/, a folder below it that its USES does "
     "not name"),
    ("a folder beside that USES does not name",
     "level/wrong.cc", '#include "text/utf8_text.hpp"\n',
     "level/wrong.cc:1: level includes text/, a folder beside it that its USES does not name"),
    ("a folder of code that is not declared",
     "geometry/shape.cc", '#include "programs/map_program.h"\n',
     "geometry/: a folder of code (geometry/shape.cc) that no plaxit_library declares"),
    ("an include of a folder that is not declared",
     "level/wrong.cc", '#include "examples/level.h"\n',
     "level/wrong.cc:1: level includes examples/, a folder that no plaxit_library declares"),
    ("a file of code at the top that is no entry point",
     "plaxit-extra.cc", "int main() {}\n",
     "plaxit-extra.cc: a file of code at the top that no plaxit_program declares"),
    ("an entry point including a folder its USES does not name",
     "plaxit-list.cc", '#include "map/svg_map.h"\n',
     "plaxit-list.cc:1: plaxit-list.cc includes map/, a folder that its USES does not name"),
    ("an entry point included",
     "programs/wrong.cc", '#include "plaxit-map.cc"\n',
     "programs/wrong.cc:1: programs includes plaxit-map.cc, an entry point, which nothing "
     "includes"),
    ("a test including a folder above its own",
     "tests/level/wrong_test.cc", '#include "map/svg_map.h"\n',
     "tests/level/wrong_test.cc:1: tests/level includes map/, a folder above level/"),
    ("a test including another folder's test",
     "tests/level/wrong_test.cc", '#include "tests/platform/posix/file_mapping_test.cc"\n',
     "tests/level/wrong_test.cc:1: tests/level includes tests/platform/, a test, which "
     "nothing else includes"),
    ("code including the tests' helpers",
     "level/wrong.cc", '#include "tests/support/temp_dir.h"\n',
     "level/wrong.cc:1: level includes tests/support/, the tests' helpers, which only the "
     "tests include"),
    ("tests of no folder of the code",
     "tests/geometry/shape_test.cc", "",
     "tests/geometry/: holds code (tests/geometry/shape_test.cc) but tests only the folders "
     "of the code, tests/support/ and tests/process/"),
    ("a test outside the tests' folders",
     "tests/wrong_test.cc", "",
     "tests/: holds code (tests/wrong_test.cc) but tests only the folders of the code, "
     "tests/support/ and tests/process/"),
    ("a program of the process tests using the code",
     "tests/process/wrong.cc", '#include "platform/files.h"\n',
     "tests/process/wrong.cc:1: tests/process includes platform/, which the process tests' "
     "programs do not use: they stand apart from the code"),
    ("a fuzz target including the tests' helpers",
     "fuzz/wrong_fuzzer.cc", '#include "tests/support/temp_dir.h"\n',
     "fuzz/wrong_fuzzer.cc:1: fuzz includes tests/support/, the tests' helpers, which only "
     "the tests include"),
    ("a benchmark including a fuzz target",
     "bench/wrong.cc", '#include "fuzz/level_fuzzer.cc"\n',
     "bench/wrong.cc:1: bench includes fuzz/, a fuzz target, which nothing else includes"),
    # Ways of writing an include.
    ("spaces after #", "level/wrong.cc", "#  include <map/svg_map.h>\n", ABOVE.format(line=1)),
    ("a comment before #", "level/wrong.cc", "/**/#include <map/svg_map.h>\n",
     ABOVE.format(line=1)),
    ("a comment after #", "level/wrong.cc", '# /* why */ include "map/svg_map.h"\n',
     ABOVE.format(line=1)),
    ("a comment over two lines before #", "level/wrong.cc",
     "/* why,\n   and why */ #include <map/svg_map.h>\n", ABOVE.format(line=2)),
    ("# spelt %:", "level/wrong.cc", "%:include <map/svg_map.h>\n", ABOVE.format(line=1)),
    ("#include_next", "level/wrong.cc", "#include_next <map/svg_map.h>\n", ABOVE.format(line=1)),
    ("#import", "level/wrong.cc", "#import <map/svg_map.h>\n", ABOVE.format(line=1)),
    ("a header unit imported", "level/wrong.cc", "import <map/svg_map.h>;\n",
     ABOVE.format(line=1)),
    ("a header unit exported", "level/wrong.cc", 'export import "map/svg_map.h";\n',
     ABOVE.format(line=1)),
    ("a line joined at a backslash", "level/wrong.cc", "#\\\ninclude <map/svg_map.h>\n",
     ABOVE.format(line=1)),
    ("a path through ./", "level/wrong.cc", '#include "./map//svg_map.h"\n',
     ABOVE.format(line=1)),
    ("a line an #if leaves out", "level/wrong.cc", "#if 0\n#include <map/svg_map.h>\n#endif\n",
     ABOVE.format(line=2)),
    ("after a string holding /*", "level/wrong.cc",
     'const char* text = "/*";\n#include <map/svg_map.h>\n', ABOVE.format(line=2)),
    ("after a raw string holding )\" and /*", "level/wrong.cc",
     'const char* raw = R"x(\n)" /*\n)x";\n#include <map/svg_map.h>\n', ABOVE.format(line=4)),
    ("a header named by a macro", "level/wrong.cc",
     "#define WHERE <map/svg_map.h>\n#include WHERE\n",
     "level/wrong.cc:2: level has an include whose header is not written out in <> or \"\" "
     "(a macro names it), which the check cannot follow"),
    ("a header named by a macro, after %:", "level/wrong.cc",
     "#define WHERE <map/svg_map.h>\n%:include WHERE\n",
     "level/wrong.cc:2: level has an include whose header is not written out in <> or \"\" "
     "(a macro names it), which the check cannot follow"),
    ("a path climbing with ..", "level/wrong.cc", '#include "../map/svg_map.h"\n',
     "level/wrong.cc:1: level includes ../map/svg_map.h with '..'; name the header from the "
     "top of the tree"),
    ("an absolute path", "level/wrong.cc", '#include "/src/map/svg_map.h"\n',
     "level/wrong.cc:1: level includes /src/map/svg_map.h by an absolute path; name the "
     "header from the top of the tree"),
] + [
    # Every kind of file of code is read, headers as well as sources.
    (f"a {ending} file", f"level/wrong{ending}", "#include <map/svg_map.h>\n",
     f"level/wrong{ending}:1: level includes map/, a folder above it")
    for ending in (".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp", ".tcc", ".cc", ".cpp",
                   ".cxx", ".c", ".C", ".H", ".ixx", ".cppm")
]


class CheckLayoutTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="plaxit-layout-")
        self.addCleanup(shutil.rmtree, self.root)

    def write(self, files):
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8", newline="") as file:
                file.write(text)

    def test_the_right_tree_passes(self):
        self.write(RIGHT)
        wrong, checked = check.problems(self.root, DECLARED)
        self.assertEqual(wrong, [])
        self.assertGreater(checked, 20)

    def test_each_wrong_include_or_folder_fails_with_its_line(self):
        self.write(RIGHT)
        for what, path, text, expected in WRONG:
            with self.subTest(what):
                self.write({path: text})
                wrong, _ = check.problems(self.root, DECLARED)
                # The right tree again, without the file or its new folders.
                full = os.path.join(self.root, path)
                os.remove(full)
                if not os.listdir(os.path.dirname(full)):
                    os.removedirs(os.path.dirname(full))
                self.assertEqual(wrong, [expected])

    def test_the_exit_status_tells_a_wrong_include(self):
        self.write(RIGHT)
        right = subprocess.run([sys.executable, CHECK, self.root] + DECLARED,
                               capture_output=True, text=True)
        self.assertEqual(right.returncode, 0, right.stdout)
        self.write({"level/wrong.cc": "#include <map/svg_map.h>\n"})
        wrong = subprocess.run([sys.executable, CHECK, self.root] + DECLARED,
                               capture_output=True, text=True)
        self.assertEqual(wrong.returncode, 1)
        self.assertIn(ABOVE.format(line=1), wrong.stdout.splitlines())


if __name__ == "__main__":
    unittest.main(verbosity=2)
