#!/usr/bin/env python3
"""Writes examples/dock.level, the small synthetic level file bundled with
plaxit, byte for byte.

It is made up for trying the tool out and for its tests; it is no level of
the game and will not load there. What it holds:

  - the header "FHOU" and some filler bytes between the records;
  - an OBJE record at an even offset, in a room of 6 bytes;
  - a MODL record at an odd offset, in the 11-byte room "east_runway", so
    the changes menu offers the move into "gablegarden";
  - an OBJE record whose label contains "MODL": the bytes from there on
    read as a second, overlapping MODL record;
  - a MODL record at another odd offset, with rotation values set.

Usage: make_example_level.py [OUTPUT]   (default: dock.level beside this file)
       make_example_level.py --check    (exit 1 when dock.level differs)
"""
import os
import struct
import sys


def record(tag, type_text, numbers, room, label, name=None):
    """The bytes of one object record; `type_text` fills offsets 4 to 7."""
    assert tag in (b"MODL", b"OBJE") and len(type_text) <= 4 and len(numbers) == 6
    data = tag + type_text.ljust(4, b"\0") + struct.pack("<6f", *numbers)
    data += room + b"\0" + label + b"\0"
    if tag == b"MODL":
        data += name + b"\0"
    return data


def example_level():
    data = b"FHOU" + bytes([0x10, 0, 0, 0])          # header and a count
    data += record(b"OBJE", b"box", (10, 0, -25.5, 0, 0, 0),
                   b"hangar", b"fuel_crate")
    data += b"\x01"                                   # puts the next tag on an odd offset
    data += record(b"MODL", b"jet", (120.5, 30, 1000, 0, 90, 0),
                   b"east_runway", b"spitfire_1", b"spitfire")
    data += b"\0\0"
    # The label's "MODL" starts a record of its own: its 32 fixed bytes are
    # label letters, and its room and label are what follows the outer label.
    data += record(b"OBJE", b"sign", (-4, 2.25, 0.5, 0, 0, 180),
                   b"tower", b"decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ")
    data += b"ops\0inner\0"
    data += record(b"MODL", b"car", (0.0001, -7, 1500000, 45, 0, -12.75),
                   b"garage", b"jeep_2", b"willys")
    data += b"END\0"
    return data


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dock.level")
    if sys.argv[1:] == ["--check"]:
        with open(default, "rb") as bundled:
            if bundled.read() != example_level():
                sys.exit("dock.level differs from what make_example_level.py writes")
        print("dock.level matches its generator")
        return
    path = sys.argv[1] if len(sys.argv) > 1 else default
    with open(path, "wb") as out:
        out.write(example_level())


if __name__ == "__main__":
    main()
