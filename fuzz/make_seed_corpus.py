#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into a directory.

Every seed is laid out for the review walk target: one byte with the length
of the answer script, the script, then the level image. The object record
target reads the same files whole as a level image.

Usage: make_seed_corpus.py OUTDIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "examples"))
from make_example_level import example_level, record  # noqa: E402


def seed(answers, level):
    assert len(answers) < 256
    return bytes([len(answers)]) + answers + level


def seeds():
    example = example_level()
    for answers in [b"", b"0 8 3 10.5 1", b"2 1.5x8 7 x", b"25 9 4 1e39",
                    b"5 1e-50 6 -0 0 0 0 0 0", b"8 8 8 1"]:
        yield seed(answers, example)

    # Records cut off at every length.
    obje = record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"eleven_room", b"crate")
    modl = record(b"MODL", b"jet", (1, 2, 3, 4, 5, 6), b"hangar", b"spit", b"s1")
    for whole in (obje, modl):
        for cut in range(4, len(whole) + 1):
            yield seed(b"2 7 8 0", b"FHOU" + whole[:cut])

    # Overlapping tags: a run of tags, and a label holding a tag.
    yield seed(b"0 0 0", b"FHOU" + b"OBJE" * 20 + b"\0" * 40)
    yield seed(b"0 0 0", b"FHOU" + b"MODL" * 20 + b"\0" * 40)
    yield seed(b"3 1 0 0", b"FHOU" + record(
        b"OBJE", b"x", (0,) * 6, b"r", b"xMODLjetABCDEFGHIJKLMNOPQRSTUVW") + b"room\0\0\0")

    # Many tags whose rooms end at one zero byte and whose labels run on
    # without one: a search that forgets what it read goes quadratic.
    yield seed(b"", b"FHOU" + b"OBJE" * 200 + b"\0" + b"x" * 2000)
    yield seed(b"", b"FHOU" + b"MODL" * 200 + b"\0" + b"l" * 1000 + b"\0" + b"n" * 1000)

    # Control characters in every text.
    yield seed(b"8 0", b"FHOU" + record(b"MODL", b"\x1b[", (0,) * 6, b"\x1b]0;title\x07",
                                        b"\r\n\x7f", b"\x08\x01"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for number, data in enumerate(seeds()):
        with open(os.path.join(out, "seed-%03d" % number), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
