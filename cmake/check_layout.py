#!/usr/bin/env python3
"""Checks the direction between the code's folders: every #include "DIR/..."
in a folder's sources (and in its tests, under tests/FOLDER) names the folder
itself or one that the folder uses.

  check_layout.py SOURCE_ROOT NAME=USED,USED... ...

The NAME=USES arguments come from cmake/Layout.cmake, the one place that
declares the direction. Prints each include that points the wrong way and
exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def main():
    root = sys.argv[1]
    uses = {}
    for layer in sys.argv[2:]:
        name, _, used = layer.partition("=")
        uses[name] = set(filter(None, used.split(",")))
    folders = set(uses)
    wrong = []
    checked = 0
    for name in sorted(uses):
        allowed = uses[name] | {name}
        for base, test_support in ((os.path.join(root, name), set()),
                                   (os.path.join(root, "tests", name), {"tests"})):
            for folder, _, files in os.walk(base):
                for file in sorted(files):
                    if not file.endswith((".h", ".cc")):
                        continue
                    path = os.path.join(folder, file)
                    with open(path, encoding="utf-8") as source:
                        for number, line in enumerate(source, 1):
                            match = INCLUDE.match(line)
                            if not match:
                                continue
                            checked += 1
                            target = match.group(1)
                            if target in allowed | test_support:
                                continue
                            why = ("a folder above it" if target in folders
                                   else "no folder of the code")
                            wrong.append(f"{os.path.relpath(path, root)}:{number}: "
                                         f"{name} includes {target}/, {why}")
    for line in wrong:
        print(line)
    print(f"{checked} includes checked in {len(uses)} folders; {len(wrong)} against the direction")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
