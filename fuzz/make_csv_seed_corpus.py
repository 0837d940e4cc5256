#!/usr/bin/env python3
"""Writes the seed corpus of the CSV reader's fuzz target into a directory.

The seeds are the shapes of CSV that reach plaxit-set: plaxit-list's own
output, the same saved back by spreadsheets in their ways (a byte-order
mark, ';' and decimal commas, LF or CR alone as line ends, number formats,
digit grouping, texts and errors where numbers were), and files broken
where a reader can go wrong. The edits target shares them and takes their
first byte as its mode (& 3: a CSV asked about rounding, applied as
written, rounding kept; 3 JSON): the seeds for it lead with that byte, and
hold JSON as jq writes it (an array, a stream of objects, broken JSON).

Usage: make_csv_seed_corpus.py OUTDIR
"""
import os
import sys

BOM = b"\xef\xbb\xbf"
HEADER = [b"number", b"offset", b"tag", b"label", b"room", b"type", b"name",
          b"x", b"y", b"z", b"rx", b"ry", b"rz", b"inside"]
# The example level's records, as plaxit-list writes them.
RECORDS = [
    [b"1", b"8", b"OBJE", b"fuel_crate", b"hangar", b"box", b"",
     b"10", b"0", b"-25.5", b"0", b"0", b"0", b""],
    [b"2", b"59", b"MODL", b"spitfire_1", b"east_runway", b"jet", b"spitfire",
     b"120.5", b"30", b"1000", b"0", b"90", b"0", b""],
    [b"3", b"125", b"OBJE", b"decoy_MODLradarABCDEFGHIJKLMNOPQRSTUVWXYZ", b"tower",
     b"sign", b"", b"-4", b"2.25", b"0.5", b"0", b"0", b"180", b""],
    [b"4", b"169", b"MODL", b"ops", b"XYZ", b"radarABCDEFGHIJKLMNOPQRSTUVWXYZ", b"inner",
     b"194.25586", b"50757.266", b"13257012", b"3461172200", b"903307000000",
     b"235661560000000", b"3"],
    [b"5", b"215", b"MODL", b"jeep_2", b"garage", b"car", b"willys",
     b"0.0001", b"-7", b"1500000", b"45", b"0", b"-12.75", b""],
    # Texts that need quotes.
    [b"6", b"260", b"OBJE", b'a "quoted", label', b"two\r\nlines", b"x;y", b"",
     b"1", b"2", b"3", b"4", b"5", b"6", b""],
]


def field(text, separator):
    if any(c in text for c in (separator, b'"', b"\r", b"\n")):
        return b'"' + text.replace(b'"', b'""') + b'"'
    return text


def csv(rows, separator=b",", line_end=b"\r\n", last_line_end=True):
    lines = [separator.join(field(f, separator) for f in row) for row in rows]
    return line_end.join(lines) + (line_end if last_line_end else b"")


def german(row):
    """A row as a spreadsheet in a German locale writes it: decimal commas."""
    return [f.replace(b".", b",") if f[:1].isdigit() or f[:1] == b"-" else f for f in row]


def seeds():
    rows = [HEADER] + RECORDS
    yield csv(rows)
    yield csv(rows, last_line_end=False)
    yield csv(rows, line_end=b"\n")
    yield csv(rows, line_end=b"\r")
    yield BOM + csv([german(r) for r in rows], separator=b";", line_end=b"\n")
    yield csv([german(r) for r in rows], separator=b";")
    # Excel quotes more than it must.
    quoted = [[b'"' + f.replace(b'"', b'""') + b'"' for f in german(r)] for r in rows]
    yield BOM + b"\r\n".join(b";".join(r) for r in quoted) + b"\r\n"
    # Mixed line ends, empty lines, rows of empty fields.
    yield b"a,b\r\n\r\n\nc,d\re,f\n\r,,\r\n\"\"\r\n\n"
    yield b"\r\n\n\"a;b\",c\r\n;,;\r\n"
    yield b"\"a,b\";c\n1,5;2,5\n"
    # Quotes: doubled, literal in unquoted fields, around line breaks.
    yield b'"""",""""""' + b',a"b, "c",d""\r\n"x\r\ny","p\nq","r\n\rs"\r\n'
    # Broken: no closing quote, text after the closing quote.
    yield b"a,b\r\nc,\"d\r\n\r\ne,f\r\n"
    yield b'a;b\r\n"1",5;2\r\n'
    yield b'a,b\r\n"ab"c,d\r\n'
    yield b'"a""'
    # Almost nothing.
    for text in (b"", BOM, b"\r\n", b",", b";", b'"', b'""', b"\r\r\n\n"):
        yield text
    # For the edits target: number formats, grouping, spreadsheets' errors
    # and texts, in each CSV mode; JSON as jq writes it.
    formatted = [[b"number", b"fingerprint", b"x", b"y", b"room", b"label"],
                 [b"1", b"h000000000000", b"1313.62", b"9.03307E+11", b"abcdefghijk", b"1e5"],
                 [b"2", b"", b"426.54", b"1.23E+01", b"hangar", b"100000"],
                 [b"3", b"", b"5", b"#N/A", b"?????", b"caf\xc3\x83\xc2\xa9"]]
    grouped = [[b"number", b"x", b"y"], [b"1", b"1.313,62", b"1.000.000"],
               [b"2", b"1.000", b"12.5"], [b"3", b"13125", b"#WERT!"]]
    for mode in (b"\x00", b"\x01", b"\x02"):
        yield mode + csv(formatted)
        yield mode + BOM + csv(grouped, separator=b";")
    for json in (
            b'[{"number":1,"x":1313.6244,"room":"abcdefghijk","label":"1e5","name":"name"},\n'
            b'{"number":4,"room":"\'s-Hertogenbosch","offset":1,"inside":null,"x":"nan"}]',
            b'{"number":2,"x":5}\n{"number":3,"y":-1e-5,"tag":"OBJE"}\n',
            b'{"number":2,"x":5}{"number":3}',
            b'[{"number":1,,"x":1}]', b'[{"number":1', b'[{"label":"\\ud800"}]',
            b'[1e999]', b'{"number":1}\n[]'):
        yield b"\x03" + json


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for number, data in enumerate(seeds()):
        with open(os.path.join(out, "seed-%03d" % number), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
