#!/usr/bin/env bash
# The Debian package: its file list is the installed layout under /usr, and its dependencies
# name the libraries the programs link and what they load or start at run time.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail cpack; }
deb=$(ls "$work"/brevora_*.deb)
dpkg-deb -c "$deb" >"$work/files.txt"
app=example.korvane.Brevora
for f in ./usr/lib/brevora/brevora ./usr/lib/brevora/brevora-export ./usr/lib/brevora/brevora-export-mail \
         ./usr/lib/brevora/BRV_64BitConvert \
         ./usr/lib/brevora/Installed.ini ./usr/lib/brevora/Brevora_Vorlage.brv ./usr/lib/brevora/Vorlagen/ \
         ./usr/lib/brevora/translations/brevora_app_en.qm \
         ./usr/share/applications/$app.desktop ./usr/share/mime/packages/$app.xml \
         ./usr/share/metainfo/$app.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$app.svg \
         ./usr/share/icons/hicolor/128x128/apps/$app.png; do
  grep -q " $f\( \|$\)" "$work/files.txt" || fail "not in the package: $f"
done
grep -q " ./usr/bin/brevora -> ../lib/brevora/brevora$" "$work/files.txt" || fail "no link /usr/bin/brevora"
! grep -q "Update_Execute\|/build/\|\.ts$" "$work/files.txt" || fail "the package holds files it should not"

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libgmime-3.0-0 libgsf-1-114 libjpeg62-turbo libcurl4 libhunspell-1.7-0 hunspell-de-de hunspell-en-us qt6-qpa-plugins xdg-utils; do
  grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = brevora ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$(head -1 "$build/bin/ver.ini" | tr -d '\r')" ] || fail "version differs from ver.ini"
echo "package checks passed"
