#!/usr/bin/env bash
# Times whole runs of the release plaxit on large synthetic level files,
# standard input empty and standard output to /dev/null, side by side with
# programs that copy the same file, in one hyperfine run per table, and
# reports peak resident memory.
#
#   dd bs=1M conv=fsync  reads and writes every byte and waits for the disk,
#                        as plaxit's durable save does: the floor for plaxit
#   dd bs=1M             the same without waiting for the disk
#   cp                   copies inside the kernel; on file systems that
#                        clone files (btrfs, XFS) it copies no byte at all
#
# "warm": runs back to back. "cold": a 3-second pause before each run, after
# which this kind of virtual machine has handed freed memory back to the
# host, as a user's single run after a pause meets it.
#
# Usage: bench/whole_run.sh [path/to/plaxit]    (default build/release/plaxit)
# RUNS_WARM (10) and RUNS_COLD (5) set the runs per command.
# Needs hyperfine, GNU time (/usr/bin/time) and python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
plaxit=$(realpath "${1:-build/release/plaxit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/plaxit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "making level files in $work ..." >&2
python3 "$here/make_big_level.py" free256.level 256 0
python3 "$here/make_big_level.py" free1024.level 1024 0
python3 "$here/make_big_level.py" rec100k.level 20 100000
python3 "$here/make_big_level.py" rec200k.level 20 200000
python3 "$here/make_big_level.py" rec10k.level 4 10000
# 100,000 tags, one zero byte, then 8 MiB without one; and a plain file of
# the same size.
python3 - <<'PY'
tail = b"x" * (8 << 20)
open("hostile.level", "wb").write(b"FHOU" + b"OBJE" * 100000 + b"\0" + tail)
open("plain.level", "wb").write(b"FHOU" + b"x" * 400000 + b"\0" + tail)
PY

# Prints the median, fastest and slowest seconds of each command, one
# command a line. Before every run the outputs are removed and dirty pages
# flushed, so that no run pays for what the run before left.
time_all() {
  local pause=$1
  shift
  # A warm series starts warm: one run first that is not counted.
  local warmup=1
  [ "$pause" = 0 ] || warmup=0
  hyperfine --style basic --runs "$runs" --warmup $warmup \
    --prepare "rm -f ./*.plaxed copy.level; sync; sleep $pause" \
    --export-json times.json "$@" >&2
  python3 -c '
import json
for r in json.load(open("times.json"))["results"]:
    print("%.4f %.4f %.4f" % (r["median"], r["min"], r["max"]))'
}

plaxit_on() { echo "$plaxit $1 < /dev/null > /dev/null"; }
dd_sync() { echo "dd if=$1 of=copy.level bs=1M conv=fsync status=none"; }
dd_plain() { echo "dd if=$1 of=copy.level bs=1M status=none"; }
copy() { echo "cp $1 copy.level"; }

results=results.txt
: > "$results"
for mode in warm cold; do
  if [ $mode = warm ]; then pause=0; runs=${RUNS_WARM:-10}; else pause=3; runs=${RUNS_COLD:-5}; fi
  for size in 256 1024; do
    f=free$size.level
    time_all $pause "$(plaxit_on $f)" "$(dd_sync $f)" "$(dd_plain $f)" "$(copy $f)" |
      paste -sd' ' | sed "s/^/$mode $size /" >> "$results"
  done
done
runs=${RUNS_WARM:-10}
time_all 0 "$(plaxit_on rec100k.level)" "$(plaxit_on rec200k.level)" |
  paste -sd' ' | sed "s/^/records /" >> "$results"
time_all 0 "$(plaxit_on plain.level)" "$(plaxit_on hostile.level)" |
  paste -sd' ' | sed "s/^/hostile /" >> "$results"
time_all 0 "$(plaxit_on rec10k.level)" "$(dirname "$plaxit")/plaxit-list rec10k.level > /dev/null" |
  paste -sd' ' | sed "s/^/list /" >> "$results"

rss_kib=$(/usr/bin/time -f %M "$plaxit" free1024.level < /dev/null 2>&1 >/dev/null | tail -n 1)

python3 - "$results" "$rss_kib" <<'PY'
import sys
rows = {}
for line in open(sys.argv[1]):
    words = line.split()
    if words[0] in ("warm", "cold"):
        rows[(words[0], int(words[1]))] = [float(w) for w in words[2:]]
    else:
        rows[words[0]] = [float(w) for w in words[1:]]

def verdict(value, goal):
    return "  (goal <= %.1f: %s)" % (goal, "met" if value <= goal else "NOT met")

print()
print("whole runs, seconds: median [fastest-slowest]")
print("%-14s %-24s %-24s %-24s %-24s" % ("", "plaxit", "dd bs=1M conv=fsync", "dd bs=1M", "cp"))
for mode in ("warm", "cold"):
    for size in (256, 1024):
        t = rows[(mode, size)]
        cells = ["%.3f [%.3f-%.3f]" % tuple(t[i:i + 3]) for i in range(0, 12, 3)]
        print("%-14s %-24s %-24s %-24s %-24s" % ("%s %d MiB" % (mode, size), *cells))
print()
for mode in ("warm", "cold"):
    for size in (256, 1024):
        t = rows[(mode, size)]
        print("%-44s %.2f%s" % ("%s %4d MiB, plaxit / dd conv=fsync" % (mode, size),
                                t[0] / t[3], verdict(t[0] / t[3], 1.5)))
        print("%-44s %.2f" % ("%s %4d MiB, plaxit / dd" % (mode, size), t[0] / t[6]))
        print("%-44s %.2f" % ("%s %4d MiB, plaxit / cp" % (mode, size), t[0] / t[9]))
    growth = rows[(mode, 1024)][0] / rows[(mode, 256)][0]
    print("%-44s %.2f%s" % ("%s 1 GiB / 256 MiB, plaxit" % mode, growth, verdict(growth, 4.4)))
r = rows["records"]
print("%-44s %.2f  (%.3f s and %.3f s)" % ("20 MiB, 200,000 / 100,000 records",
                                           r[3] / r[0], r[0], r[3]))
h = rows["hostile"]
print("%-44s %.2f%s  (%.3f s and %.3f s)" % ("hostile tags / plain file, 8 MiB",
                                             h[3] / h[0], verdict(h[3] / h[0], 1.5), h[0], h[3]))
l = rows["list"]
print("%-44s %.2f  (%.3f s and %.3f s)" % ("10,000 records, plaxit-list / plaxit",
                                           l[3] / l[0], l[3], l[0]))
extra = (int(sys.argv[2]) * 1024 - (1024 << 20)) / (1 << 20)
print("%-44s %.1f MiB over the file size%s" % ("peak resident memory, 1 GiB file", extra,
                                               verdict(extra, 16)))
PY
