#!/usr/bin/env bash
# Side by side in one run, for a 999-block newsletter: brevora-export html, text and rss
# against `cp` of the same output file and against the Python reference in tests/oracle,
# with the peak memory of each process (tests/bench/export_compare.py).
# Usage: tests/bench/run_export_compare.sh [BUILD_DIR] [RUNS]   (default build, 15 runs)
# BREVORA_BENCH_FOLDER names the folder for the files (default: TMPDIR).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-${BREVORA_BUILD_DIR:-$top/build}}
runs=${2:-15}
python=$(command -v python3 || echo /usr/bin/python3)
folder=()
[ -n "${BREVORA_BENCH_FOLDER:-}" ] && folder=(--folder "$BREVORA_BENCH_FOLDER")
exec "$python" "$here/export_compare.py" "$build/bin" --runs "$runs" "${folder[@]}"
