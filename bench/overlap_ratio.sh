#!/usr/bin/env bash
# Times the companions on levels whose records overlap without end, "FHOU",
# then "OBJE" repeated, then four zero bytes: every tag starts a record and
# all their texts run on to the same zero byte near the end, so a program
# that reads each record's texts to their end again takes time with the
# square of the size. Prints, for each run, the best of RUNS (3) processor
# times (user and system: on a shared machine the time on the clock says
# more about the other programs) at 256 KiB and at 1 MiB and their ratio:
# 4 for time in line with the size, 16 for the square. plaxit-set checks the
# fingerprints of every 64th record (a CSV of number and fingerprint).
#
# Usage: bench/overlap_ratio.sh [build/release]    (the folder of the tools)
# Needs python3.
set -euo pipefail
tools=$(realpath "${1:-build/release}")
runs=${RUNS:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/plaxit-overlap.XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$tools" "$work" "$runs" <<'PY'
import hashlib, os, resource, struct, subprocess, sys

tools, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def level(kib):
    path = os.path.join(work, "overlap%d.level" % kib)
    count = (kib * 1024 - 8) // 4
    with open(path, "wb") as f:
        f.write(b"FHOU" + b"OBJE" * count + b"\0" * 4)
    return path

def cpu():
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    return used.ru_utime + used.ru_stime

def best(command):
    times = []
    for _ in range(runs):
        start = cpu()
        done = subprocess.run(command, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        times.append(cpu() - start)
        # plaxit-list ends with 1 when the WORD matches no record.
        if done.returncode not in (0, 1):
            sys.exit("%s failed (%d): %s" % (" ".join(command), done.returncode,
                                              done.stderr.decode(errors="replace")))
    return min(times)

def tool(name):
    return os.path.join(tools, name)

runs_of = [
    ("plaxit-list LEVEL", lambda l: [tool("plaxit-list"), l]),
    ("plaxit-list LEVEL lamp", lambda l: [tool("plaxit-list"), l, "lamp"]),
    ("plaxit-set -q -o OUT LEVEL 1 x=1",
     lambda l: [tool("plaxit-set"), "-q", "-o", l + ".out", l, "1", "x=1"]),
    ("plaxit-map -o OUT LEVEL", lambda l: [tool("plaxit-map"), "-o", l + ".svg", l]),
    ("plaxit-set -n --csv FINGERPRINTS LEVEL",
     lambda l: [tool("plaxit-set"), "-n", "-q", "--csv", l + ".csv", l]),
]
def fingerprint(data, offset, ends):
    """plaxit-list's fingerprint of the record at `offset` (records/
    fingerprints.h: each text as its length, the bytes before its first
    whole block of 256 counted from its end, and the chain of its whole
    blocks); `ends` keeps the chains by the texts' end, so that this script
    takes time in line with the level too."""
    room_end = data.index(b"\0", offset + 32)
    label_end = data.index(b"\0", room_end + 1)
    texts = b""
    for begin, end in ((offset + 32, room_end), (room_end + 1, label_end)):
        blocks = ends.setdefault(end, [bytes(32)])  # chains of 0, 1, 2, ... blocks
        whole = (end - begin) // 256
        while len(blocks) <= whole:
            at = end - 256 * len(blocks)
            blocks.append(hashlib.sha256(data[at:at + 256] + blocks[-1]).digest())
        texts += struct.pack("<I", end - begin) + data[begin:end - 256 * whole] + blocks[whole]
    digest = hashlib.sha256(data[offset:offset + 4] + struct.pack("<I", offset) +
                            data[offset + 8:offset + 32] + texts).hexdigest()
    return "h" + digest[:12]

def fingerprints(path):
    """A CSV of every 64th record's number and fingerprint, as a page or
    a script keeps them: the check of each reads a text that runs on to
    the level's end."""
    with open(path, "rb") as f:
        data = f.read()
    rows, ends = ["number,fingerprint"], {}
    for number in range(1, (len(data) - 8) // 4 + 1, 64):
        rows.append("%d,%s" % (number, fingerprint(data, 4 * number, ends)))
    csv = path + ".csv"
    with open(csv, "w") as f:
        f.write("\r\n".join(rows) + "\r\n")
    return csv

small, large = level(256), level(1024)
fingerprints(small), fingerprints(large)
print("overlapping records (FHOU, OBJE repeated, 4 zero bytes), processor time, best of %d:" % runs)
print("%-40s %10s %10s %7s" % ("run", "256 KiB", "1 MiB", "ratio"))
for label, command in runs_of:
    t_small, t_large = best(command(small)), best(command(large))
    print("%-40s %9.3fs %9.3fs %7.2f" % (label, t_small, t_large, t_large / t_small))
print("(4 is in line with the size, 16 the square)")
PY
