#!/usr/bin/env bash
# Installs what Brevora needs, builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BREVORA_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
NODE_PATH=$("$top/scripts/install-peers.sh" || true)
export NODE_PATH
"$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
