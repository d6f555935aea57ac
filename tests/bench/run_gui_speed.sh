#!/usr/bin/env bash
# The speed a user feels on a 999-block newsletter (gui_speed_bench): the actions in the
# running window as the median of five runs, and the first preview, which happens once in a
# program, in five fresh programs each: started with the newsletter as argument (it opens on
# the preview), and started from the menu with the preview chosen at once or after three
# seconds of idling, in which the browser engine may come up in the background. "painted" is
# the engine's first paint of the newsletter (its top on screen), "loaded" the whole page laid
# out with its pictures.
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
for wait in file 0 3000; do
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
print("%-32s %10s %10s %10s %10s" % ("first preview", "painted ms", "slowest", "loaded ms", "slowest"))
for wait in ("file", "0", "3000"):
    runs = [json.load(open(f))["benchmarks"][0]
            for f in sorted(glob.glob(os.path.join(work, "preview-%s-*.json" % wait)))]
    shown = [r for r in runs if not r.get("error_occurred")]
    name = runs[0]["run_name"].split("/iterations")[0] if runs else wait
    if len(shown) < len(runs):
        print("%-32s %d of %d runs: %s" % (name, len(runs) - len(shown), len(runs),
                                           next(r["error_message"] for r in runs if r.get("error_occurred"))))
    if not shown:
        continue
    painted = [r["first_paint_ms"] for r in shown if "first_paint_ms" in r]
    print("%-32s %10s %10s %10.1f %10.1f%s" % (name, "%.1f" % statistics.median(painted) if painted else "-",
                                               "%.1f" % max(painted) if painted else "-",
                                               statistics.median(r["real_time"] for r in shown),
                                               max(r["real_time"] for r in shown),
                                          "" if len(painted) == len(shown) else
                                          "  (first paint reported in %d of %d)" % (len(painted), len(shown))))
PY
