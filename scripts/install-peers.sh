#!/usr/bin/env bash
# Installs the npm peer reader of .msg files (@kenjiuno/msgreader) into a cache folder
# outside the source tree and prints the NODE_PATH that finds it. The Debian peers come
# with install-deps.sh. Without npm nothing is installed and the peer check says so.
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/brevora-peers
if ! command -v npm >/dev/null 2>&1; then
  echo "install-peers.sh: npm is missing; the msgreader peer check will be skipped" >&2
  exit 0
fi
if [ ! -d "$cache/node_modules/@kenjiuno/msgreader" ]; then
  mkdir -p "$cache"
  npm install --silent --no-audit --no-fund --prefix "$cache" @kenjiuno/msgreader@1.28.0 >&2
fi
echo "$cache/node_modules"
