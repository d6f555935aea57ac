#!/usr/bin/env bash
# Side by side in one run:
#  1. the e-mail of a 50-block newsletter with a picture in every block, built by our
#     builder (mail_build_bench) and by Python's email package (mail_build_bench.py);
#  2. .msg to .eml on the shared test data, BRV_64BitConvert against msgconvert (both as a
#     process per file, as a caller uses them).
# Usage: tests/bench/run_mail_bench.sh [BUILD_DIR] [SECONDS]   (default build, 3 s per side)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-${BREVORA_BUILD_DIR:-$top/build}}
seconds=${2:-3}
python=$(command -v python3 || echo /usr/bin/python3)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

BREVORA_MAIL_BENCH_DIR="$work/newsletter" "$build/bench/mail_build_bench" \
  --benchmark_min_time="$seconds" --benchmark_out="$work/cpp.json" --benchmark_out_format=json > /dev/null
"$python" "$here/mail_build_bench.py" "$work/newsletter" "$seconds" > "$work/python.json"

"$python" - "$work/cpp.json" "$work/python.json" <<'PY'
import json, sys
cpp = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
py = json.load(open(sys.argv[2]))
def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale, b["cpu_time"] * scale
full, page = ms(cpp["BM_BuildMailFile"]), ms(cpp["BM_MailFromPage"])
print("E-mail of a 50-block newsletter with 53 pictures (%.1f MB .eml)" % (py["eml_bytes"] / 1e6))
print("  %-44s %9s %9s" % ("", "wall ms", "cpu ms"))
print("  %-44s %9.1f %9.1f" % ("BuildMailFile (page, text, pictures, message)", *full))
print("  %-44s %9.1f %9.1f" % ("ours: message from the built page", *page))
print("  %-44s %9.1f %9.1f" % ("Python email: message from the built page", py["ms_per_message"], py["cpu_ms_per_message"]))
print("  ratio Python / ours, message from the page: %.1fx wall, %.1fx cpu"
      % (py["ms_per_message"] / page[0], py["cpu_ms_per_message"] / page[1]))
print("  ratio Python (message only) / our whole BuildMailFile: %.1fx wall" % (py["ms_per_message"] / full[0]))
PY

convert="$build/bin/BRV_64BitConvert"
if [ ! -x "$convert" ] || ! command -v msgconvert > /dev/null; then
  echo ".msg to .eml: skipped (needs $convert and msgconvert)"
  exit 0
fi
BREVORA_CONVERT_TOKEN=bench-token-of-twenty \
  "$python" - "$convert" "$top/../shared/testdata/msg" "$work" "$seconds" <<'PY'
import os, subprocess, sys, time
convert, folder, work, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
token = os.environ["BREVORA_CONVERT_TOKEN"]
out = os.path.join(work, "out.eml")
def ours(path):
    return subprocess.run([convert, token, path, out], capture_output=True).returncode == 0
def theirs(path):
    return subprocess.run(["msgconvert", "--outfile", out, path], capture_output=True).returncode == 0
files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".msg"))
both = [f for f in files if ours(f) and theirs(f)]
def timed(run):
    rounds, start = 0, time.perf_counter()
    while time.perf_counter() - start < seconds or rounds < 2:
        for f in both:
            run(f)
        rounds += 1
    return 1000.0 * (time.perf_counter() - start) / (rounds * len(both))
mine, peer = timed(ours), timed(theirs)
print(".msg to .eml, %d of %d test files that both read, one process per file" % (len(both), len(files)))
print("  BRV_64BitConvert %.1f ms per file, msgconvert %.1f ms per file: msgconvert / ours = %.1fx"
      % (mine, peer, peer / mine))
PY
