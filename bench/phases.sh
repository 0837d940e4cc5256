#!/usr/bin/env bash
# Where a whole run of plaxit spends its time: the seconds spent in read,
# write and fsync on the level and output files, from strace -T.
#
# Usage: bench/phases.sh [path/to/plaxit] LEVEL [PAUSE]
# PAUSE (0) seconds of sleep before the run: 3 gives a "cold" run, as in
# bench/whole_run.sh. The output file is removed before the run.
# Needs strace and python3.
set -euo pipefail
plaxit=$(realpath "${1:-build/release/plaxit}")
level=$2
pause=${3:-0}
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
rm -f "$level.plaxed"
sync
sleep "$pause"
strace -T -e trace=read,write,fsync -o "$trace" "$plaxit" "$level" < /dev/null > /dev/null
python3 - "$trace" <<'PY'
import collections, re, sys
seconds, calls = collections.defaultdict(float), collections.Counter()
for line in open(sys.argv[1]):
    m = re.match(r"(read|write|fsync)\((\d+).*<([\d.]+)>$", line.strip())
    # Descriptors 0 to 2 are the console; the rest are the level files.
    if m and int(m.group(2)) > 2:
        seconds[m.group(1)] += float(m.group(3))
        calls[m.group(1)] += 1
print("  ".join("%s %d calls %.3f s" % (name, calls[name], seconds[name])
                for name in ("read", "write", "fsync")))
PY
