#!/usr/bin/env python3
"""Writes a large synthetic level file for timing whole runs.

Usage: make_big_level.py OUTPUT SIZE_MIB RECORDS

The file starts with the level header and holds RECORDS object records
spread evenly through it; the bytes between them are random, seeded, with
the letter O replaced so that no further tag can stand there.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
from make_example_level import record  # noqa: E402


def main():
    out, size_mib, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    size = size_mib << 20
    one = record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"hangar_east", b"crate")
    rng = random.Random(7)
    filler = bytearray()
    while len(filler) < size:  # in pieces: randbytes takes at most 256 MiB
        filler += rng.randbytes(min(64 << 20, size - len(filler)))
    filler = filler.replace(b"O", b"o")
    gap = (size - 4) // max(count, 1)
    assert count == 0 or gap >= len(one), "too many records for the size"
    for n in range(count):
        at = 4 + n * gap
        filler[at:at + len(one)] = one
    filler[0:4] = b"FHOU"
    with open(out, "wb") as f:
        f.write(filler)


if __name__ == "__main__":
    main()
