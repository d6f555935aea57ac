#!/usr/bin/env bash
# Installs what Brevora needs, builds it, renders the default template so that the result
# can be opened in a browser, and starts the desktop program when there is a display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BREVORA_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

out=$build/preview
mkdir -p "$out"
"$build/bin/brevora-export" html "$build/bin/Brevora_Vorlage.brv" "$out/newsletter.html"
"$build/bin/brevora-export" text "$build/bin/Brevora_Vorlage.brv" "$out/newsletter.txt"
"$build/bin/brevora-export" rss "$build/bin/Brevora_Vorlage.brv" "$out/newsletter.xml"
for format in eml msg; do
  "$build/bin/brevora-export" "$format" "$build/bin/Brevora_Vorlage.brv" "$out/newsletter.$format" 2>/dev/null || true
done
echo "The default newsletter is rendered in $out:"
ls -1 "$out" | sed 's/^/  /'
echo "Open $out/newsletter.html in a browser to see it."

# The desktop program opens the last template, on a fresh build the default one.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the desktop program $build/bin/brevora"
  exec "$build/bin/brevora"
fi
echo "No display here: start the desktop program on a desktop with $build/bin/brevora"
