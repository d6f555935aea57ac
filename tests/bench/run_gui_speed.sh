#!/usr/bin/env bash
# The speed a user feels on a 999-block newsletter (gui_speed_bench): the actions in the
# running window as the median of five runs, and the first preview, which happens once in a
# program, in five fresh programs each (chosen at once, and after three seconds of idling, in
# which the browser engine may come up in the background).
# Usage: tests/bench/run_gui_speed.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-${BREVORA_BUILD_DIR:-$top/build}}
runs=${2:-5}
bench="$build/bin/gui_speed_bench"  # beside the program libraries it loads
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --benchmark_repetitions="$runs" --benchmark_out="$work/actions.json" --benchmark_out_format=json > /dev/null
for wait in 0 3000; do
  for run in $(seq "$runs"); do
    BREVORA_BENCH_FIRST_PREVIEW=$wait "$bench" --benchmark_filter=BM_FirstPreview --benchmark_out="$work/preview-$wait-$run.json" \
      --benchmark_out_format=json > /dev/null
  done
done

python3 - "$work" <<'PY'
import glob, json, os, statistics, sys
work = sys.argv[1]
rows = {}
for b in json.load(open(os.path.join(work, "actions.json")))["benchmarks"]:
    if b.get("run_type") == "aggregate":
        continue
    rows.setdefault(b["run_name"], []).append(b)
print("%-32s %10s %10s %10s" % ("999-block newsletter", "median ms", "mean ms", "slowest"))
for name, runs in rows.items():
    print("%-32s %10.1f %10.1f %10.1f" % (name, statistics.median(r["median_ms"] for r in runs),
                                        statistics.median(r["real_time"] for r in runs),
                                        max(r["max_ms"] for r in runs)))
for wait in ("0", "3000"):
    times = [json.load(open(f))["benchmarks"][0]["real_time"]
             for f in sorted(glob.glob(os.path.join(work, "preview-%s-*.json" % wait)))]
    print("%-32s %10.1f %10s %10.1f" % ("BM_FirstPreview/wait:" + wait, statistics.median(times), "", max(times)))
PY
