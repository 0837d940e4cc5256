#!/usr/bin/env python3
"""The companions beside the programs that only read or copy a level, on
large levels: plaxit-list against cat, plaxit-set against dd bs=1M
conv=fsync (which reads, writes and waits for the disk, as its save does)
and cp, at 256 MiB and 1 GiB, warm and cold, on the file system of TMPDIR
and, where this runs as root, on XFS with reflink on a loop device.

"warm": runs back to back, the level in the page cache. "cold": before
each run the page cache is dropped (as root) and the machine left alone
for 3 s, after which this kind of virtual machine has handed freed memory
back to its host.

Prints the medians of RUNS (5) interleaved runs of each command, their
ratios against the goals, plaxit-set's save alone (a run minus a dry run,
which reads and checks the same), and the peak memory of each companion
against the level's size plus 16 MiB.

Usage: bench/disk_speed.py [build/release] [SIZE_MIB ...]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MIB = 1 << 20
RUNS = int(os.environ.get("RUNS", "5"))


def run_once(command, stdout):
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=stdout, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - start
    err = process.stderr.read()
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s: %s" % (" ".join(command), err.decode(errors="replace")))
    return elapsed, usage.ru_maxrss * 1024


def drop_caches():
    try:
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def measure(commands, outputs, cold):
    """Medians of time and of peak memory per command, interleaved."""
    times = {name: [] for name in commands}
    memory = {name: [] for name in commands}
    with open(os.devnull, "wb") as null:
        for _ in range(RUNS):
            for name, command in commands.items():
                for out in outputs:
                    if os.path.exists(out):
                        os.unlink(out)
                os.sync()
                if cold:
                    drop_caches()
                    time.sleep(3)
                elapsed, peak = run_once(command, null)
                times[name].append(elapsed)
                memory[name].append(peak)
    return ({n: statistics.median(t) for n, t in times.items()},
            {n: max(m) for n, m in memory.items()})


def xfs_folder(work):
    if os.geteuid() != 0 or not shutil.which("mkfs.xfs"):
        return None
    image, folder = os.path.join(work, "xfs.img"), os.path.join(work, "xfs")
    os.mkdir(folder)
    with open(image, "wb") as f:
        f.truncate(4096 * MIB)
    if subprocess.run(["mkfs.xfs", "-q", "-m", "reflink=1", image]).returncode != 0:
        return None
    if subprocess.run(["mount", "-o", "loop", image, folder]).returncode != 0:
        return None
    return folder


def bench_folder(tools, folder, label, sizes):
    for size in sizes:
        level = os.path.join(folder, "big%d.level" % size)
        subprocess.run([sys.executable, os.path.join(HERE, "make_big_level.py"), level,
                        str(size), "1000"], check=True)
        out = os.path.join(folder, "out")
        commands = {
            "cat": ["cat", level],
            "plaxit-list": [os.path.join(tools, "plaxit-list"), level],
            "plaxit-map": [os.path.join(tools, "plaxit-map"), "-o", out + ".svg", level],
            "dd conv=fsync": ["dd", "if=" + level, "of=" + out + ".dd", "bs=1M", "conv=fsync",
                              "status=none"],
            "cp": ["cp", level, out + ".cp"],
            "plaxit-set -n": [os.path.join(tools, "plaxit-set"), "-n", "-q", "-o",
                              out + ".level", level, "5", "x+=1"],
            "plaxit-set": [os.path.join(tools, "plaxit-set"), "-q", "-o", out + ".level", level,
                           "5", "x+=1"],
        }
        outputs = [out + suffix for suffix in (".svg", ".dd", ".cp", ".level")]
        for cold in (False, True):
            load = os.getloadavg()[0]
            median, peak = measure(commands, outputs, cold)
            print("\n%s, %d MiB, %s (load %.1f, medians of %d):" %
                  (label, size, "cold" if cold else "warm", load, RUNS))
            for name, seconds in median.items():
                print("  %-15s %8.3f s   peak %5.0f MiB" % (name, seconds, peak[name] / MIB))
            save = median["plaxit-set"] - median["plaxit-set -n"]
            print("  plaxit-list / cat            %5.2f   (goal <= 1.5)" %
                  (median["plaxit-list"] / median["cat"]))
            print("  plaxit-set / dd conv=fsync   %5.2f   (goal on ext4 <= 1.1)" %
                  (median["plaxit-set"] / median["dd conv=fsync"]))
            print("  plaxit-set / cp              %5.2f" % (median["plaxit-set"] / median["cp"]))
            print("  plaxit-set's save alone      %5.3f s (goal with reflink < 0.05 s)" % save)
            print("  plaxit-set - plaxit-list     %+5.3f s (goal with reflink <= 0.1 s)" %
                  (median["plaxit-set"] - median["plaxit-list"]))
            bound = size * MIB + 16 * MIB
            for name in ("plaxit-list", "plaxit-map", "plaxit-set"):
                print("  peak of %-12s %5.0f MiB of at most %5.0f MiB: %s" %
                      (name, peak[name] / MIB, bound / MIB,
                       "ok" if peak[name] <= bound else "OVER"))
        for path in [level] + outputs:
            if os.path.exists(path):
                os.unlink(path)


def main():
    tools = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    sizes = [int(s) for s in sys.argv[2:]] or [256, 1024]
    work = tempfile.mkdtemp(prefix="plaxit-disk.")
    try:
        if not drop_caches():
            print("(not root: cold runs keep the page cache, only the pause)")
        bench_folder(tools, work, "this file system (%s)" % work, sizes)
        xfs = xfs_folder(work)
        if xfs is None:
            print("\n(no XFS with reflink: needs root and mkfs.xfs, Debian's xfsprogs)")
        else:
            try:
                bench_folder(tools, xfs, "XFS with reflink", sizes)
            finally:
                subprocess.run(["umount", xfs])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
