#!/usr/bin/env bash
# brevora-export on the command line: what each exit status means, and that a failure
# leaves no output behind. Arguments: the program folder (binaries and data), tests/data.
set -u
bin=$1
data=$2
export_cmd=$bin/brevora-export
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

expect_status() {  # expected-status description command...
  local expected=$1 what=$2
  shift 2
  "$@" >"$scratch/stdout" 2>"$scratch/stderr"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: $what: exit status $status, expected $expected"
    sed 's/^/  stderr: /' "$scratch/stderr"
    failures=$((failures + 1))
  fi
}

# Usage errors.
expect_status 2 "no arguments" "$export_cmd"
expect_status 2 "unknown format" "$export_cmd" pdf "$bin/Brevora_Vorlage.brv" "$scratch/x.pdf"
expect_status 2 "unknown option" "$export_cmd" --colour red html "$bin/Brevora_Vorlage.brv" "$scratch/x.html"
expect_status 2 "bad --now" "$export_cmd" --now yesterday rss "$bin/Brevora_Vorlage.brv" "$scratch/x.xml"

# A template that cannot be read fails and writes nothing.
expect_status 1 "missing template" "$export_cmd" html "$scratch/none.brv" "$scratch/none.html"
[ -e "$scratch/none.html" ] && { echo "FAIL: output written for a missing template"; failures=$((failures + 1)); }

# An output folder that does not exist fails; an older file at the output path stays.
expect_status 1 "missing output folder" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/no/such/x.txt"
printf 'older' >"$scratch/old.txt"
chmod 0555 "$scratch"
if [ "$(id -u)" -ne 0 ]; then
  expect_status 1 "read-only output folder" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/old.txt"
  [ "$(cat "$scratch/old.txt")" = older ] || { echo "FAIL: older output changed"; failures=$((failures + 1)); }
fi
chmod 0755 "$scratch"

# The default template renders in every core format, with its pictures beside the page.
mkdir -p "$scratch/out"
expect_status 0 "html" "$export_cmd" --date 13.12.2026 html "$bin/Brevora_Vorlage.brv" "$scratch/out/n.html"
for picture in NEW1.jpg NEW2.jpg NEW3.jpg Beispiel1.jpg; do
  cmp -s "$bin/Images/$picture" "$scratch/out/$picture" || { echo "FAIL: $picture not copied"; failures=$((failures + 1)); }
done
expect_status 0 "text" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/out/n.txt"
expect_status 0 "rss" env TZ=CET-1CEST,M3.5.0,M10.5.0/3 "$export_cmd" --now "2026-12-13 10:00:00" rss \
  "$bin/Brevora_Vorlage.brv" "$scratch/out/n.xml"
grep -q "<pubDate>Sun, 13 Dec 2026 10:00:00 +0100</pubDate>" "$scratch/out/n.xml" \
  || { echo "FAIL: --now not used"; failures=$((failures + 1)); }

# A template whose last block is cut short: the blocks before it are written, status 3.
printf '[SETTINGS]\r\nBerteff=x\r\n \r\n[BLOCK001]\r\nErster\r\n\r\n\r\n\r\nleft\r\ntext\r\n \r\n[BLOCK002]\r\nZweiter\r\n' \
  >"$scratch/cut.brv"
expect_status 3 "cut-short block" "$export_cmd" text "$scratch/cut.brv" "$scratch/cut.txt"
grep -q "Erster" "$scratch/cut.txt" || { echo "FAIL: earlier block missing"; failures=$((failures + 1)); }
grep -q "block 2" "$scratch/stderr" || { echo "FAIL: no message for the cut-short block"; failures=$((failures + 1)); }

# The e-mail formats and the check run in the helper beside brevora-export, with the same
# options; html, text and rss never need it. Without it they fail with a message.
alone=$scratch/alone
mkdir -p "$alone"
cp "$export_cmd" "$alone/brevora-export"
expect_status 0 "text without the helper" "$alone/brevora-export" --program-dir "$bin" text "$bin/Brevora_Vorlage.brv" "$scratch/alone.txt"
cmp -s "$scratch/alone.txt" "$scratch/out/n.txt" || { echo "FAIL: text without the helper differs"; failures=$((failures + 1)); }
expect_status 1 "eml without the helper" "$alone/brevora-export" --program-dir "$bin" eml "$bin/Brevora_Vorlage.brv" "$scratch/alone.eml"
grep -q "brevora-export-mail" "$scratch/stderr" || { echo "FAIL: no message naming the helper"; failures=$((failures + 1)); }
[ -e "$scratch/alone.eml" ] && { echo "FAIL: eml written without the helper"; failures=$((failures + 1)); }
expect_status 0 "eml through the helper, options before and after the format" \
  "$export_cmd" --date 13.12.2026 eml --now "2026-12-13 10:00:00" "$bin/Brevora_Vorlage.brv" "$scratch/out/n.eml"
grep -a -q "^Subject:" "$scratch/out/n.eml" || { echo "FAIL: the helper wrote no message"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all export command-line checks passed"
exit $((failures > 0))
