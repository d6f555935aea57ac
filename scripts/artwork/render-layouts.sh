#!/bin/sh
# Renders the preview pictures of the sample chooser (resources/layouts/<name>.jpg) from the
# sample newsletters in resources/Vorlagen with the program's own generator (brevora-export),
# photographs each page with a headless Chromium and shrinks the photo to the tile size.
# Chromium is only a tool for making these files; the program does not need it.
#
#   scripts/artwork/render-layouts.sh            (builds brevora-export in build-helper-content)
#   BREVORA_EXPORT=/path/to/brevora-export scripts/artwork/render-layouts.sh
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
resources="$root/resources"
build="$root/build-helper-content"
work=$(mktemp -d "${TMPDIR:-/tmp}/brevora-layouts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The tile shows the picture in 252 x 167 pixels; the page is photographed at 720 pixels
# wide (the 600-pixel newsletter with a margin) and cut to the same proportions.
tile_w=252
tile_h=167
shot_w=720
shot_h=$((shot_w * tile_h / tile_w))

chromium_bin=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium_bin" ]; then
  echo "chromium is missing: apt-get install -y chromium" >&2
  exit 1
fi

export_bin=${BREVORA_EXPORT:-}
if [ -z "$export_bin" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DBREVORA_BENCH=OFF >/dev/null
  ninja -C "$build" -j2 brevora-export >/dev/null
  export_bin="$build/bin/brevora-export"
fi

g++ -O2 -std=c++20 -Wall -Wextra "$here/shrink-screenshot.cpp" -lpng -ljpeg -o "$work/shrink-screenshot"

for template in "$resources"/Vorlagen/Brevora_Vorlage-*.brv; do
  name=$(basename "$template" .brv)
  name=${name#Brevora_Vorlage-}
  mkdir -p "$work/$name"
  # A fixed date keeps the pictures the same from one run to the next.
  "$export_bin" --program-dir "$resources" --date 15.05.2025 html "$template" "$work/$name/newsletter.html"
  "$chromium_bin" --headless --no-sandbox --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1 \
    --user-data-dir="$work/profile" --window-size="$shot_w,$shot_h" \
    --screenshot="$work/$name/shot.png" "file://$work/$name/newsletter.html" >/dev/null 2>&1
  "$work/shrink-screenshot" "$work/$name/shot.png" "$resources/layouts/$name.jpg" "$tile_w" "$tile_h"
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS"
    cp "$work/$name/shot.png" "$KEEP_SHOTS/$name.png"
  fi
  echo "layouts/$name.jpg"
done
