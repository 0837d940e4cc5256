#!/usr/bin/env bash
# Times whole runs of the release plaxit on large synthetic level files, with
# standard input empty and standard output to /dev/null, side by side with
# cp of the same file in the same run, and reports peak resident memory.
#
# Usage: bench/whole_run.sh [path/to/plaxit]    (default build/release/plaxit)
# Needs hyperfine, GNU time (/usr/bin/time) and python3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
plaxit=$(realpath "${1:-build/release/plaxit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/plaxit-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "making level files in $work ..."
python3 "$here/make_big_level.py" free256.level 256 0
python3 "$here/make_big_level.py" free512.level 512 0
python3 "$here/make_big_level.py" rec100k.level 20 100000
python3 "$here/make_big_level.py" rec200k.level 20 200000

# Median seconds of each command (the mean is dragged by the rare run that
# waits on the page cache), in one hyperfine run so they are compared
# under the same conditions. Before every run the outputs are removed and
# dirty pages flushed, so that no run pays for the writeback or the
# removal of what the run before wrote.
time_both() {
  hyperfine --style basic --warmup 1 --runs "${RUNS:-10}" \
    --prepare "rm -f ./*.plaxed copy.level; sync" \
    --export-json times.json "$@" >&2
  python3 -c 'import json; print(" ".join("%.4f" % r["median"] for r in json.load(open("times.json"))["results"]))'
}

run() { echo "$plaxit $1 < /dev/null > /dev/null"; }

read -r t256 tcp256 < <(time_both "$(run free256.level)" "cp free256.level copy.level")
read -r t512 < <(time_both "$(run free512.level)")
read -r t100k t200k < <(time_both "$(run rec100k.level)" "$(run rec200k.level)")
# A copy through user memory, for comparison: cp copies inside the kernel.
read -r tcat256 < <(time_both "dd if=free256.level of=copy.level bs=1M status=none")

rss_kib=$(/usr/bin/time -f %M "$plaxit" free256.level < /dev/null 2>&1 >/dev/null | tail -n 1)

python3 - "$t256" "$tcp256" "$tcat256" "$t512" "$t100k" "$t200k" "$rss_kib" <<'PY'
import sys
t256, tcp, tcat, t512, t100k, t200k = map(float, sys.argv[1:7])
rss = int(sys.argv[7]) * 1024
size = 256 << 20
rows = [
    ("256 MiB record-free, plaxit / cp", t256 / tcp, 1.3),
    ("256 MiB record-free, plaxit / dd bs=1M", t256 / tcat, None),
    ("512 MiB / 256 MiB", t512 / t256, 2.2),
    ("20 MiB, 200,000 / 100,000 records", t200k / t100k, 2.2),
]
print()
print("plaxit 256 MiB: %.3f s, cp: %.3f s, dd: %.3f s, plaxit 512 MiB: %.3f s" % (t256, tcp, tcat, t512))
print("plaxit 20 MiB with 100,000 records: %.3f s, with 200,000: %.3f s" % (t100k, t200k))
for name, ratio, goal in rows:
    verdict = "" if goal is None else ("  (goal <= %.1f: %s)" % (goal, "met" if ratio <= goal else "NOT met"))
    print("%-52s %.2f%s" % (name, ratio, verdict))
extra = (rss - size) / (1 << 20)
print("%-52s %.1f MiB over the file size  (goal <= 16: %s)" % ("peak resident memory, 256 MiB file", extra, "met" if extra <= 16 else "NOT met"))
PY
