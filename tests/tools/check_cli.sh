#!/usr/bin/env bash
# brevora-export check: one line or JSON per finding, exit status 0 clean and 4 findings, the
# links asked from a web server on loopback. Arguments: the program folder, tests/data.
set -u
bin=$1
data=$2
export_cmd=$bin/brevora-export
scratch=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

. "$data/../support/check_server.sh"

write_template() {  # file link-of-block-1 link-of-block-2
  printf '[SETTINGS]\r\nBerteff=Neuigkeiten\r\nTitel1=Liebe $ANREDE $NAME,\r\nImpressumText=Firma GmbH\r\n' >"$1"
  printf 'ImpressumMailTo=info@example.com\r\nUnsubscribeLink=%s/ok\r\nUnsubscribeText=Abbestellen\r\n \r\n' "$base" >>"$1"
  printf '[BLOCK001]\r\nErste Meldung\r\n\r\nMehr dazu\r\n%s\r\nleft\r\nText eins\r\n \r\n' "$2" >>"$1"
  printf '[BLOCK002]\r\nZweite Meldung\r\n\r\nWeiter\r\n%s\r\nleft\r\nText zwei\r\n \r\n' "$3" >>"$1"
}

# A clean newsletter: nothing printed, status 0.
write_template "$scratch/clean.brv" "$base/ok" "$base/redirect"
"$export_cmd" check "$scratch/clean.brv" - >"$scratch/out" 2>"$scratch/err"
status=$?
[ $status -eq 0 ] || { fail "clean template: status $status"; cat "$scratch/out" "$scratch/err"; }
[ -s "$scratch/out" ] && fail "clean template printed findings"

# A picture from outside the newsletter's folders (the template's folder, Images/ of the
# program and of the user's data) is named: it would go out with the newsletter.
outside=$(mktemp -d)
printf '\377\330\377\340picture' >"$outside/privat.jpg"
write_template "$scratch/outside.brv" "$base/ok" "$base/redirect"
sed -i "s|^Berteff=Neuigkeiten|SeperatorImpressum=$outside/privat.jpg\r\nBerteff=Neuigkeiten|" "$scratch/outside.brv"
"$export_cmd" check "$scratch/outside.brv" - >"$scratch/out" 2>"$scratch/err"
status=$?
[ $status -eq 4 ] || fail "outside picture: status $status, expected 4"
grep -q "^picture-outside	footer separator: $outside/privat.jpg: " "$scratch/out" || { fail "no line for the picture from outside"; cat "$scratch/out"; }
[ "$(wc -l <"$scratch/out")" -eq 1 ] || { fail "outside picture: expected one line"; cat "$scratch/out"; }
cp "$outside/privat.jpg" "$scratch/privat.jpg"
sed -i "s|$outside/privat.jpg|$scratch/privat.jpg|" "$scratch/outside.brv"
"$export_cmd" check "$scratch/outside.brv" - >"$scratch/out" 2>&1 || { fail "a picture beside the template is the newsletter's own"; cat "$scratch/out"; }
rm -rf "$outside"

# A broken link, a slow one and a wrong placeholder: one line each, status 4.
write_template "$scratch/faults.brv" "$base/missing" "$base/slow"
sed -i 's/\$ANREDE \$NAME/$Name/' "$scratch/faults.brv"
"$export_cmd" --timeout 1 check "$scratch/faults.brv" - >"$scratch/out" 2>"$scratch/err"
status=$?
[ $status -eq 4 ] || fail "faults: status $status, expected 4"
[ "$(wc -l <"$scratch/out")" -eq 3 ] || { fail "faults: expected three lines"; cat "$scratch/out"; }
grep -q "^link-broken	block 1, link address: $base/missing: the server answers with error 404$" "$scratch/out" \
  || fail "no line for the 404 link"
grep -q "^link-unreachable	block 2, link address: $base/slow" "$scratch/out" || fail "no line for the slow link"
grep -q '^placeholder-wrong	header line: "\$Name"' "$scratch/out" || fail "no line for the placeholder"

# The same as JSON, written to a file.
"$export_cmd" --json --timeout 1 check "$scratch/faults.brv" "$scratch/report.json" 2>"$scratch/err"
status=$?
[ $status -eq 4 ] || fail "json: status $status, expected 4"
python3 - "$scratch/report.json" "$base" <<'PY' || fail "json report"
import json, sys
report = json.load(open(sys.argv[1]))
kinds = sorted((f["kind"], f["place"], f.get("block")) for f in report["findings"])
assert report["count"] == 3, report
assert kinds == [("link-broken", "block-link-address", 1), ("link-unreachable", "block-link-address", 2),
                 ("placeholder-wrong", "header-line", None)], kinds
broken = [f for f in report["findings"] if f["kind"] == "link-broken"][0]
assert broken["value"] == 404 and broken["subject"] == sys.argv[2] + "/missing", broken
PY

# Without the network only the content is checked.
"$export_cmd" --offline check "$scratch/faults.brv" - >"$scratch/out" 2>"$scratch/err"
[ $? -eq 4 ] && [ "$(wc -l <"$scratch/out")" -eq 1 ] || fail "--offline"

# Usage and failures keep their statuses.
"$export_cmd" check "$scratch/clean.brv" 2>/dev/null
[ $? -eq 2 ] || fail "check without output: not a usage error"
"$export_cmd" --timeout soon check "$scratch/clean.brv" - 2>/dev/null
[ $? -eq 2 ] || fail "bad --timeout: not a usage error"
"$export_cmd" check "$scratch/none.brv" - >/dev/null 2>&1
[ $? -eq 1 ] || fail "missing template: status not 1"

[ $failures -eq 0 ] && echo "check command: all passed"
exit $failures
