#!/usr/bin/env python3
"""Writes a made-up level file laid out as a level is, for plaxit-map's
tests and timings: an airfield of hangars in rows, a runway, aircraft in
the air, trees all around, a pile of objects left at the origin, a few
objects very far off, and some records whose labels hold a tag, so that a
record stands inside them. Seeded: the same arguments give the same bytes.

Usage: make_map_level.py OUTPUT COUNT
  COUNT records (at least 20) are placed; inside one in 97 of them stands
  one more, whose numbers are letters.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples"))
from make_example_level import record  # noqa: E402

ROOMS = [b"hangar_north", b"hangar_south", b"east_runway", b"west_runway", b"tower",
         b"forest", b"village", b"river", b"depot", b"ridge", b"harbour", b"farm",
         b"quarry"]

# Far off, as stray values in real levels stand: each on its own side.
FAR_OFF = [(250000.0, 10.0), (-3.0e6, -40.0), (120.0, 9.0e6), (-70000.0, 80000.0)]


def positions(count, rng):
    """(x, y, z, kind) for `count` records, kind naming the layout part."""
    far = len(FAR_OFF)
    pile = max(1, count // 20)
    runway = count * 3 // 20
    air = count // 20
    hangars = count * 7 // 20
    trees = count - far - pile - runway - air - hangars
    out = [(x, 0.0, z, "far") for x, z in FAR_OFF]
    out += [(0.0, 0.0, 0.0, "pile")] * pile
    for i in range(hangars):
        row, column = divmod(i, 12)
        out.append((-330.0 + 60 * column, 0.0, -250.0 + (45 * row) % 500, "hangar"))
    for i in range(runway):
        out.append((-900.0 + 1800.0 * i / max(runway - 1, 1), 0.0,
                    380.0 + rng.uniform(-6, 6), "runway"))
    for _ in range(air):
        angle = rng.uniform(0, 2 * math.pi)
        out.append((700 * math.cos(angle), rng.uniform(40, 250), 700 * math.sin(angle), "air"))
    for _ in range(trees):
        out.append((rng.uniform(-1600, 1600), 0.0, rng.uniform(-1400, 1500), "tree"))
    rng.shuffle(out)
    return out


def map_level(count, seed=16):
    rng = random.Random(seed)
    data = bytearray(b"FHOU" + bytes([0x10, 0, 0, 0]))
    for n, (x, y, z, kind) in enumerate(positions(count, rng)):
        room = rng.choice(ROOMS) if kind == "tree" else {
            "hangar": rng.choice(ROOMS[:2]), "runway": rng.choice(ROOMS[2:4]),
            "air": b"sky", "pile": b"unsorted", "far": b"ridge"}[kind]
        rotation = (0.0, float(rng.choice((0, 90, 180, 270))), 0.0)
        label = b"%s_%d" % (kind.encode(), n)
        if n % 97 == 5:
            # A tag in the label: a record of letters stands inside this one.
            label = b"sign_MODL" + b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij" + label
        if kind in ("air", "runway") and n % 3:
            data += record(b"MODL", b"jet", (x, y, z) + rotation, room, label,
                           b"spitfire" if n % 2 else b"hurricane")
        else:
            data += record(b"OBJE", b"box" if kind != "tree" else b"tree",
                           (x, y, z) + rotation, room, label)
        if n % 97 == 5:
            data += b"in\0ner\0"  # the inner record's room and label; its name follows
        data += bytes(rng.randrange(1, 4))  # filler, so offsets vary
    data += b"END\0"
    return bytes(data)


def main():
    if len(sys.argv) != 3 or int(sys.argv[2]) < 20:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(map_level(int(sys.argv[2])))


if __name__ == "__main__":
    main()
