"""What the process-level tests share: how the built programs are started
(directly, or under an emulator for the Windows build), the texts every run
shows, and small file helpers.

A test script calls parse_arguments() first; ARGS then holds the programs
and the options every script takes:
  --plaxit PATH --plaxit-list PATH --plaxit-set PATH --examples DIR
  [--plaxit-map PATH] [--emulator CMD] [--sanitized] [--hold-open PATH]
With --emulator (a Windows build under Wine) console lines end in CR LF.
"""
import argparse
import os
import resource
import shlex
import struct
import subprocess
import sys
import zlib

ARGS = None

RULE = "=" * 60
BANNER = [
    RULE,
    "WARNING: This is only a quick hack that makes moving objects in Airfix "
    "Dogfighter .level files possible.",
    "It works, but doesn't check for errors, so always keep backup copies of "
    "your level files!",
    RULE,
]
CLOSING = [
    "WARNING: This output file may not work with Airfix Dogfighter!",
    " You have to successfully load&save it at least once in the game's Level "
    "Editor before anything else!",
]

# Every test works in a folder whose name holds letters outside ASCII, as
# players' folders do.
FOLDER_PREFIX = "plaxit Bob’s Документы "


def parse_arguments():
    """Reads the options every test script takes; returns the rest, for
    unittest."""
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--plaxit", required=True)
    parser.add_argument("--plaxit-list", required=True)
    parser.add_argument("--plaxit-set", required=True)
    parser.add_argument("--plaxit-map", default="")
    parser.add_argument("--examples", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("--hold-open", default="")
    parser.add_argument("--unit-tests", default="")
    ARGS, rest = parser.parse_known_args()
    return [sys.argv[0]] + rest


def newline():
    return "\r\n" if ARGS.emulator else "\n"


def lines(*texts):
    """The console text of whole lines, as the platform ends them."""
    return "".join(t + newline() for t in texts).encode()


def command_for(args, wrapper=(), program=None):
    command = list(wrapper) + (shlex.split(ARGS.emulator) if ARGS.emulator else [])
    program = program or ARGS.plaxit
    # A built program by its path; a system's own (cmd) by its name.
    if os.path.exists(program):
        program = os.path.abspath(program)
    return command + [program] + args


def traced_environment():
    """LeakSanitizer cannot work under ptrace: a sanitized build run under
    strace checks everything else."""
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return env


def run(args, cwd, answers=b"", limit_memory=None, wrapper=(), program=None,
        locale=None, stdout=subprocess.PIPE, preexec=None):
    """Runs a program to its end; returns its status, standard output and
    standard error."""
    def before():
        if limit_memory:
            resource.setrlimit(resource.RLIMIT_AS, (limit_memory, limit_memory))
        if preexec:
            preexec()
    env = traced_environment() if wrapper else dict(os.environ)
    if locale:
        env["LC_ALL"] = locale
    done = subprocess.run(command_for(args, wrapper, program), cwd=cwd, input=answers,
                          env=env, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=120, preexec_fn=before)
    return done.returncode, done.stdout, done.stderr


def posix_only(test):
    """Marks a test of what only a POSIX system has (permission bits,
    signals, strace, mounts)."""
    def wrapped(self, *args):
        if ARGS.emulator:
            self.skipTest("POSIX only")
        return test(self, *args)
    return wrapped


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def example_record(*args):
    """One record's bytes, from the generator of the example level."""
    sys.path.insert(0, ARGS.examples)
    from make_example_level import record
    return record(*args)


def png_pixels(data):
    """The width, height and RGB pixel at (x, y) of an 8-bit RGB or RGBA
    PNG without interlacing, as rsvg-convert and browsers write them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    def pixel(x, y):
        return tuple(rows[int(y)][int(x) * channels:int(x) * channels + 3])
    return width, height, pixel
