#!/usr/bin/env python3
"""Checks what the release packages in build/packages ship: every program,
the players' guide with CR LF line ends, the license, the example level and
its map in the Windows zip; every program and its manual page in the Debian
package. Nothing from the test suite.

Usage: check_packages.py PACKAGES_DIR
"""
import glob
import os
import subprocess
import sys
import zipfile

PROGRAMS = ["plaxit", "plaxit-list", "plaxit-set", "plaxit-map"]


def main():
    packages = sys.argv[1]
    problems = []

    [zip_path] = glob.glob(os.path.join(packages, "plaxit-*-windows-x86_64.zip"))
    with zipfile.ZipFile(zip_path) as archive:
        names = {name.split("/", 1)[1] for name in archive.namelist() if "/" in name}
        expected = {p + ".exe" for p in PROGRAMS} | {
            "README.txt", "LICENSE.txt", "examples/", "examples/dock.level",
            "examples/dock-map.png"}
        if names != expected:
            problems.append("zip holds %s, expected %s" % (sorted(names), sorted(expected)))
        root = archive.namelist()[0].split("/", 1)[0]
        guide = archive.read(root + "/README.txt")
        if guide.count(b"\n") != guide.count(b"\r\n") or b"\r\n" not in guide:
            problems.append("README.txt does not end every line in CR LF")

    [deb_path] = glob.glob(os.path.join(packages, "plaxit_*_amd64.deb"))
    listing = subprocess.run(["dpkg-deb", "-c", deb_path], check=True,
                             capture_output=True, text=True).stdout
    for program in PROGRAMS:
        for path in ("./usr/bin/" + program, "./usr/share/man/man1/%s.1" % program):
            if path not in listing:
                problems.append("the Debian package lacks " + path)

    for problem in problems:
        print("packages: " + problem)
    if problems:
        sys.exit(1)
    print("packages: the zip and the Debian package hold what they ship")


if __name__ == "__main__":
    main()
