#!/usr/bin/env python3
"""Process-level tests of levels read through a mapping: the companions'
own memory stays small whatever the level's size, a level that shrinks
while it is read ends the run with a message instead of a crash, and
plaxit-set's save gives the same bytes whether the file system clones the
level or copies it.

Usage: mapped_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                      --plaxit-map PATH --examples DIR --unit-tests PATH
                      [--emulator CMD] [--sanitized]
"""
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import process_support as support
from process_support import command_for, example_record, posix_only, read, run

MIB = 1024 * 1024


def sparse_level(path, size):
    """A level of `size` bytes, mostly a hole: two objects at its start and
    one in its last kibibyte, so a program reads it to the end."""
    first = example_record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"room", b"crate")
    second = example_record(b"MODL", b"tree", (7, 8, 9, 0, 0, 0), b"garden", b"oak", b"Oak")
    last = example_record(b"OBJE", b"lamp", (10, 11, 12, 0, 0, 0), b"countryside", b"light")
    with open(path, "wb") as f:
        f.write(b"FHOU" + first + second)
        f.seek(size - 1024)
        f.write(last)
        f.truncate(size)


class MemoryTest(unittest.TestCase):
    @posix_only
    def test_a_large_level_costs_the_companions_little_memory_of_their_own(self):
        if support.ARGS.sanitized:
            self.skipTest("a sanitizer's shadow memory counts as the program's own")
        # RLIMIT_DATA counts the memory a program writes (its heap, its
        # private writable mappings), not a file mapped to be read: 64 MiB
        # cannot hold a copy of a 256 MiB level.
        def limit():
            resource.setrlimit(resource.RLIMIT_DATA, (64 * MIB, 64 * MIB))
        with tempfile.TemporaryDirectory() as work:
            level = os.path.join(work, "big.level")
            sparse_level(level, 256 * MIB)
            for label, args, shown in [
                    ("plaxit-list", [level], b"lamp"),
                    ("plaxit-list --csv", ["--csv", level], b"lamp"),
                    ("plaxit-map", ["-o", os.path.join(work, "big.svg"), level], b""),
            ]:
                with self.subTest(label):
                    program = support.ARGS.plaxit_map if label == "plaxit-map" \
                        else support.ARGS.plaxit_list
                    status, out, err = run(args, work, program=program, preexec=limit)
                    self.assertEqual((0, b""), (status, err))
                    self.assertIn(shown, out)


class ShrinkingLevelTest(unittest.TestCase):
    @posix_only
    def test_a_level_cut_short_while_plaxit_list_reads_it_ends_with_a_message(self):
        with tempfile.TemporaryDirectory() as work:
            level = os.path.join(work, "shrinking.level")
            for attempt in range(20):
                sparse_level(level, 256 * MIB)
                process = subprocess.Popen(command_for([level], program=support.ARGS.plaxit_list),
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                # Stopped as soon as it has mapped the level, the level cut to
                # its first page, and let go: its next read past that page
                # finds nothing there.
                caught = False
                while process.poll() is None and not caught:
                    try:
                        with open("/proc/%d/maps" % process.pid) as maps:
                            caught = level in maps.read()
                    except OSError:
                        break
                if caught:
                    os.kill(process.pid, signal.SIGSTOP)
                    os.truncate(level, 4096)
                    os.kill(process.pid, signal.SIGCONT)
                out, err = process.communicate(timeout=120)
                if not caught:
                    continue
                self.assertEqual(2, process.returncode, err)
                self.assertEqual(("plaxit-list: %s: the level file changed while it was read\n"
                                  % level).encode(), err)
                return
            self.fail("plaxit-list ended each time before the level could be cut short")


def mounted_xfs(test, work):
    """An XFS file system with reflink on a loop device, made in `work`;
    skips the test where this machine cannot make one (not root, no
    xfsprogs, no loop devices). Returns its folder; unmounted by cleanup."""
    if os.geteuid() != 0 or not shutil.which("mkfs.xfs") or not shutil.which("mount"):
        test.skipTest("needs root and mkfs.xfs (Debian: xfsprogs) for a loop device")
    image, folder = os.path.join(work, "xfs.img"), os.path.join(work, "xfs")
    os.mkdir(folder)
    with open(image, "wb") as f:
        f.truncate(512 * MIB)
    made = subprocess.run(["mkfs.xfs", "-q", "-m", "reflink=1", image], capture_output=True)
    if made.returncode != 0:
        test.skipTest("mkfs.xfs failed: %s" % made.stderr.decode(errors="replace"))
    mounted = subprocess.run(["mount", "-o", "loop", image, folder], capture_output=True)
    if mounted.returncode != 0:
        test.skipTest("no loop device: %s" % mounted.stderr.decode(errors="replace"))
    test.addCleanup(subprocess.run, ["umount", folder])
    return folder


class CloneTest(unittest.TestCase):
    @posix_only
    def test_clone_and_copy_give_the_same_output(self):
        # Removed after the file system in it is unmounted: cleanups run
        # last first.
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        xfs = mounted_xfs(self, work)
        # The unit test of every way of copying, on a file system that
        # clones: each way gives the same bytes, and the clone is made.
        unit = subprocess.run([support.ARGS.unit_tests,
                               "--gtest_filter=EditedCopyTest.EveryWay*"],
                              env=dict(os.environ, PLAXIT_REFLINK_DIR=xfs),
                              capture_output=True)
        self.assertEqual(0, unit.returncode, unit.stdout.decode(errors="replace"))
        # plaxit-set on the same level where it is cloned and where it is
        # copied; the clone takes no room for the level's bytes.
        block = random.Random(20261216).randbytes(32 * MIB)
        outputs = []
        for folder in (xfs, os.path.join(work, "copied")):
            os.makedirs(folder, exist_ok=True)
            level = os.path.join(folder, "big.level")
            sparse_level(level, 64 * MIB)
            with open(level, "r+b") as f:  # blocks of its own, to share or copy
                f.seek(MIB)
                f.write(block)
            os.sync()
            free = shutil.disk_usage(folder).free
            status, out, err = run(["-q", level, "1", "x=5", "3", "room=gablegarden"],
                                   folder, program=support.ARGS.plaxit_set)
            self.assertEqual((0, b""), (status, err))
            outputs.append(read(level + ".plaxed"))
            if folder == xfs:
                self.assertLess(free - shutil.disk_usage(folder).free, 4 * MIB,
                                "the save on XFS took room for a whole copy")
        self.assertTrue(outputs[0] == outputs[1], "the clone and the copy differ")
        # A clone needs no room for the level's bytes: the check before the
        # save does not ask for them.
        level = os.path.join(xfs, "big.level")
        with open(os.path.join(xfs, "filler"), "wb") as filler:
            os.posix_fallocate(filler.fileno(), 0, shutil.disk_usage(xfs).free - 16 * MIB)
        self.assertLess(shutil.disk_usage(xfs).free, os.path.getsize(level))
        status, out, err = run(["-q", "-o", level + ".again", level, "1", "x=6"], xfs,
                               program=support.ARGS.plaxit_set)
        self.assertEqual((0, b""), (status, err))
        self.assertEqual(len(outputs[0]), os.path.getsize(level + ".again"))


if __name__ == "__main__":
    support.parse_arguments()
    unittest.main(argv=[sys.argv[0]])
