#!/usr/bin/env bash
# The installation in a temporary prefix: the desktop files pass their validators, a .brv file
# resolves to Brevora's file type (by name and by content) and opens with Brevora, the
# installed programs find their data through the links in bin, and the desktop program starts
# from its read-only folder and keeps its own files in the user's folders.
set -euo pipefail
build=$1
work=$(mktemp -d)
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
app=example.korvane.Brevora

for f in bin/brevora bin/brevora-export lib/brevora/brevora lib/brevora/brevora-export-mail lib/brevora/BRV_64BitConvert \
         lib/brevora/Installed.ini lib/brevora/Brevora_Vorlage.brv lib/brevora/ver.ini \
         lib/brevora/recom/empty.BRV lib/brevora/Images/NEW1.jpg lib/brevora/help/help.html \
         lib/brevora/translations/brevora_app_en.qm \
         share/applications/$app.desktop share/mime/packages/$app.xml share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/scalable/apps/$app.svg share/icons/hicolor/48x48/apps/$app.png \
         share/icons/hicolor/256x256/apps/$app.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(readlink "$prefix/bin/brevora")" = ../lib/brevora/brevora ] || fail "bin/brevora is no relative link"
# The desktop program starts without the mail and web libraries and without printing: they
# come with its own libraries beside it, loaded on first use.
[ -e "$prefix/lib/brevora/libbrevora_mailweb.so" ] || fail "not installed: lib/brevora/libbrevora_mailweb.so"
needed=$(readelf -d "$prefix/lib/brevora/brevora" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
for heavy in libgmime libgsf libcurl libcrypto libssl libQt6PrintSupport libQt6WebEngine; do
  ! grep -q "^$heavy" <<<"$needed" || fail "brevora loads $heavy at start: $needed"
done
readelf -d "$prefix/lib/brevora/libbrevora_mailweb.so" | grep -q "libgmime" || fail "the mail and web library lacks GMime"
file "$prefix/share/icons/hicolor/48x48/apps/$app.png" | grep -q "48 x 48" || fail "48x48 icon has another size"

desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" >"$work/appstream.txt" ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

# The file type, by name (any case) and by content alone, and the program that opens it.
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/home/.local/share
export XDG_CONFIG_HOME=$work/home/.config HOME=$work/home
mkdir -p "$HOME"
printf '[SETTINGS]\r\nBetreff=Hallo\r\n' >"$work/letter.brv"
cp "$work/letter.brv" "$work/LETTER.BRV"
cp "$work/letter.brv" "$work/newsletter-without-extension"
printf 'just text\r\n' >"$work/notes.txt"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
for f in letter.brv LETTER.BRV newsletter-without-extension; do
  [ "$(type_of "$work/$f")" = application/x-brevora-template ] || fail "$f is $(type_of "$work/$f")"
done
[ "$(type_of "$work/notes.txt")" = text/plain ] || fail "notes.txt is $(type_of "$work/notes.txt")"
[ "$(xdg-mime query default application/x-brevora-template)" = $app.desktop ] || fail "no default program for .brv"

# The command-line program finds the shipped template and pictures through its link.
mkdir -p "$work/out"
"$prefix/bin/brevora-export" --date 01.02.2027 html "$prefix/lib/brevora/Brevora_Vorlage.brv" "$work/out/page.html" >/dev/null
[ -s "$work/out/page.html" ] || fail "brevora-export wrote nothing"

# The desktop program in a read-only installation: its own files go to the user's data folder.
chmod -R a-w "$prefix"
export XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$TMPDIR"
touch "$work/stamp"
"$prefix/bin/brevora" >"$work/brevora.log" 2>&1 &
program_pid=$!
own=$XDG_DATA_HOME/KorvaneKG/Brevora
for _ in $(seq 1 100); do
  [ -s "$own/Old.brv" ] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/brevora.log"; fail "brevora ended at start"; }
  sleep 0.2
done
[ -s "$own/Old.brv" ] || { cat "$work/brevora.log"; fail "no Old.brv in $own"; }
cmp -s "$own/Brevora_Vorlage.brv" "$prefix/lib/brevora/Brevora_Vorlage.brv" || fail "no working copy of the default template"
[ -w "$own/Brevora_Vorlage.brv" ] || fail "the working copy is read-only"
[ -z "$(find "$prefix" -newer "$work/stamp" -print -quit)" ] || fail "the program wrote into its installation"
echo "installation checks passed"
