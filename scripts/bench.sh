#!/usr/bin/env bash
# Builds and runs the benchmarks (speed figures only; nothing here is a test): every Google
# Benchmark binary in build/bench, then every comparison script tests/bench/*.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BREVORA_BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
for bench in "$build"/bench/*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=1
done
for script in "$top"/tests/bench/*.sh; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script" "$build"
done
