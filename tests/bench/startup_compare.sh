#!/usr/bin/env bash
# Start-up of brevora beside a bare Qt Widgets window with seven tabs, side by side in one
# run: time from launch to the main window drawn, and memory at that moment (before any
# preview). Both report through the start-up probe (src/gui/app/StartupProbe.h). Runs on
# the display when there is one, else on a virtual X server (xvfb-run), else offscreen.
# Usage: tests/bench/startup_compare.sh [BUILD_DIR] [ROUNDS]   (default build, 15 rounds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-${BREVORA_BUILD_DIR:-$top/build}}
rounds=${2:-15}
python=$(command -v python3 || echo /usr/bin/python3)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder of its own (brevora reads and writes beside itself, and loads its libraries
# from there) with the start-up tip switched off, and private per-user folders.
mkdir -p "$work/prog" "$work/home" "$work/tmp" "$work/run"
chmod 700 "$work/run"
cp "$build/bin/brevora" "$work/prog/"
for entry in "$build"/bin/*; do
  case "$entry" in
    *.brv | *.ini | *.so) cp "$entry" "$work/prog/" ;;
    *) [ -d "$entry" ] && cp -r "$entry" "$work/prog/" ;;
  esac
done
touch "$work/prog/NoTip.ini"

run=("$python" "$here/startup_compare.py" "$rounds" "$work/prog/brevora" "$build/bench-support/bare_window")
export HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run"
export BREVORA_REGISTRY_USER="$work/registry" BREVORA_OPEN_COMMAND=true
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "${run[@]}"
elif command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1400x1000x24" "${run[@]}"
else
  QT_QPA_PLATFORM=offscreen "${run[@]}"
fi
