#!/usr/bin/env bash
# Installs what Brevora needs, builds it and renders the default template, so that the
# result can be opened in a browser.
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
