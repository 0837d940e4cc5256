#!/usr/bin/env python3
"""Checks what the release packages in build/packages ship. The Windows zip:
every program, each asking for ASLR and DEP and carrying the application
manifest (windows_image.py), the players' guide with CR LF line ends, the
license, the example level and its map. The Debian package: every program, hardened,
its manual page compressed as Debian wants it, the copyright file and the
changelog, whose newest entry is the package's version. Nothing else, and
nothing from the test suite.

Usage: check_packages.py PACKAGES_DIR
"""
import glob
import gzip
import io
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)

# The reader of a Windows image's manifest and flags, which the tests of
# the Windows build share.
sys.path.insert(0, os.path.join(SOURCE, "tests", "process"))
import windows_image  # noqa: E402

# The programs both packages ship: one line for each.
PROGRAMS = ["plaxit", "plaxit-list", "plaxit-set", "plaxit-map"]
DOC = "usr/share/doc/plaxit/"


def check_zip(packages, problems):
    [zip_path] = glob.glob(os.path.join(packages, "plaxit-*-windows-x86_64.zip"))
    with open(os.path.join(SOURCE, "windows", "plaxit.manifest"), "rb") as f:
        manifest = f.read()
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
        for program in PROGRAMS:
            name = "%s/%s.exe" % (root, program)
            if name in archive.namelist():
                for problem in windows_image.problems(archive.read(name), manifest):
                    problems.append("zip: %s.exe: %s" % (program, problem))


def gzip_problems(data):
    """What keeps `data` from being gzip -9n output: no name and no time
    stamp in the header, maximum compression."""
    if data[:3] != b"\x1f\x8b\x08":
        return ["it is not gzip-compressed"]
    found = []
    if data[3] & 0x08 or data[4:8] != b"\0\0\0\0":
        found.append("its gzip header holds a file name or a time stamp (not gzip -n)")
    if data[8] != 2:
        found.append("it is not compressed with gzip -9")
    return found


def hardening_problems(path):
    """What the ELF program at `path` lacks of the hardened build, read as
    hardening-check reads it."""
    def readelf(*options):
        return subprocess.run(["readelf", "-W", *options, path], check=True,
                              capture_output=True, text=True).stdout
    found = []
    if not re.search(r"Type:\s+DYN", readelf("--file-header")):
        found.append("it is not a position-independent executable")
    if "GNU_RELRO" not in readelf("--program-headers"):
        found.append("it has no read-only relocations (relro)")
    if not re.search(r"\(FLAGS(_1)?\).*\bNOW\b|BIND_NOW", readelf("--dynamic")):
        found.append("its symbols are not bound at start (-z now)")
    symbols = readelf("--dyn-syms")
    if "__stack_chk_fail" not in symbols:
        found.append("it has no stack protector")
    if not re.search(r"\b__\w+_chk\b", symbols):
        found.append("it calls no fortified function (_FORTIFY_SOURCE)")
    return found


def check_deb(packages, problems):
    [deb_path] = glob.glob(os.path.join(packages, "plaxit_*_amd64.deb"))
    version = subprocess.run(["dpkg-deb", "--field", deb_path, "Version"], check=True,
                             capture_output=True, text=True).stdout.strip()
    tree = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb_path], check=True,
                          capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tree)) as archive:
        files = {m.name.lstrip("./"): archive.extractfile(m).read()
                 for m in archive.getmembers() if m.isfile()}
    pages = ["usr/share/man/man1/%s.1.gz" % p for p in PROGRAMS]
    expected = {"usr/bin/" + p for p in PROGRAMS} | set(pages) | {
        DOC + "copyright", DOC + "changelog.gz"}
    if set(files) != expected:
        problems.append("the Debian package holds %s, expected %s"
                        % (sorted(files), sorted(expected)))

    with tempfile.TemporaryDirectory() as folder:
        for program in PROGRAMS:
            data = files.get("usr/bin/" + program)
            if data is None:
                continue
            path = os.path.join(folder, program)
            with open(path, "wb") as f:
                f.write(data)
            for problem in hardening_problems(path):
                problems.append("the Debian package's %s: %s" % (program, problem))
    for name in pages + [DOC + "changelog.gz"]:
        for problem in gzip_problems(files[name]) if name in files else []:
            problems.append("the Debian package's %s: %s" % (name, problem))

    changelog = files.get(DOC + "changelog.gz")
    if changelog and not gzip_problems(changelog):
        newest = gzip.decompress(changelog).decode().split("\n", 1)[0]
        if not newest.startswith("plaxit (%s) " % version):
            problems.append("the newest changelog entry (%s) is not version %s"
                            % (newest, version))
    for page in pages:
        if files.get(page) and not gzip_problems(files[page]):
            title = gzip.decompress(files[page]).decode().split("\n", 1)[0]
            if '"plaxit %s"' % version not in title:
                problems.append("the Debian package's %s documents another version: %s"
                                % (page, title))


def main():
    packages = sys.argv[1]
    problems = []
    check_zip(packages, problems)
    check_deb(packages, problems)
    for problem in problems:
        print("packages: " + problem)
    if problems:
        sys.exit(1)
    print("packages: the zip and the Debian package hold what they ship")


if __name__ == "__main__":
    main()
