#!/usr/bin/env bash
# The page optimised for phones from the shipped templates: with the key removed each page is
# byte for byte the table page of the independent model in tests/oracle (what templates
# without the key have always given); with it, the viewport declaration and the style block
# pass an HTML parser and a CSS parser, and the page adds no parse error to the table page.
# Arguments: the program folder (binaries and data), tests/data.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
export_cmd=$bin/brevora-export
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
# The HTML and CSS parsers are Debian's packages, installed for the system's Python.
checker_python=/usr/bin/python3
[ -x "$checker_python" ] || checker_python=python3

date_text="05.03.2012"
now="2012-03-05 09:07:03"

for template in "$bin/Brevora_Vorlage.brv" "$bin"/Vorlagen/*.brv "$bin/recom/empty.BRV"; do
  name=$(basename "$template")
  work=$scratch/$name
  mkdir -p "$work/phone" "$work/table" "$work/expected"
  if ! grep -aq $'^Smartphone=TRUE\r$' "$template"; then
    echo "FAIL: $name: the shipped template is not optimised for phones"
    failures=$((failures + 1))
  fi
  grep -av '^Smartphone=' "$template" >"$work/table.brv"

  "$export_cmd" --date "$date_text" --now "$now" html "$work/table.brv" "$work/table/page.html" 2>"$work/stderr" ||
    { echo "FAIL: $name: export without the key"; cat "$work/stderr"; failures=$((failures + 1)); continue; }
  "$export_cmd" --date "$date_text" --now "$now" html "$template" "$work/phone/page.html" 2>"$work/stderr" ||
    { echo "FAIL: $name: export"; cat "$work/stderr"; failures=$((failures + 1)); continue; }

  python3 "$here/../oracle/brevora_oracle.py" expect --program-dir "$bin" --date "$date_text" --now "$now" \
    "$work/table.brv" "$work/expected" >/dev/null
  if ! cmp -s "$work/expected/expected.html" "$work/table/page.html"; then
    echo "FAIL: $name: without the key the page is not the table page"
    python3 "$here/../oracle/brevora_oracle.py" diff "$work/expected/expected.html" "$work/table/page.html" | head -20
    failures=$((failures + 1))
  fi

  if ! "$checker_python" "$here/phone_page_check.py" "$work/phone/page.html" "$work/table/page.html"; then
    echo "FAIL: $name: the page for phones does not pass the HTML check"
    failures=$((failures + 1))
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "phone pages: all passed"
