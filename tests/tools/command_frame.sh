#!/usr/bin/env bash
# What every command of brevora-export shares: the output guard (the template under any name
# is never written over, by the check neither), the private work folder, --now only with a
# date that exists, the reasons of a failed read, and a check that either looks at everything
# or fails; the check's deadline and its line output's escaped control characters.
# Arguments: the program folder, tests/data.
set -u
bin=$1
data=$2
export_cmd=$bin/brevora-export
scratch=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

. "$data/../support/check_server.sh"

write_template() {  # file text-of-block-1
  printf '[SETTINGS]\r\nBerteff=Neuigkeiten\r\nTitel1=Liebe $ANREDE $NAME,\r\nImpressumText=Firma GmbH\r\n' >"$1"
  printf 'ImpressumMailTo=info@example.com\r\nUnsubscribeLink=%s/ok\r\nUnsubscribeText=Abbestellen\r\n \r\n' "$base" >>"$1"
  printf '[BLOCK001]\r\nErste Meldung\r\n\r\nMehr dazu\r\n%s/ok\r\nleft\r\n%s\r\n \r\n' "$base" "$2" >>"$1"
}

# 1. The template is never the output: under its own name, through a link or a second name,
# for the check as for the exports. It keeps every byte; the status is 1.
write_template "$scratch/t.brv" "Text eins"
cp "$scratch/t.brv" "$scratch/t.orig"
ln -s t.brv "$scratch/link.brv"
ln "$scratch/t.brv" "$scratch/hard.brv"
for output in "$scratch/t.brv" "$scratch/link.brv" "$scratch/hard.brv"; do
  for command in "--offline check" html eml; do
    # shellcheck disable=SC2086
    "$export_cmd" $command "$scratch/t.brv" "$output" >/dev/null 2>"$scratch/err"
    status=$?
    [ $status -eq 1 ] || fail "$command onto $(basename "$output"): status $status, expected 1"
    grep -q "is the template itself" "$scratch/err" || fail "$command onto $(basename "$output"): $(cat "$scratch/err")"
    cmp -s "$scratch/t.brv" "$scratch/t.orig" || { fail "$command wrote over the template"; cp "$scratch/t.orig" "$scratch/t.brv"; }
  done
done

# 2. The check works in the private $TMPDIR/brevora-<uid> and leaves nothing behind there or
# beside it.
mkdir "$scratch/tmp"
TMPDIR="$scratch/tmp" "$export_cmd" --offline check "$scratch/t.brv" - >/dev/null 2>&1
[ "$(ls "$scratch/tmp")" = "brevora-$(id -u)" ] || fail "check's work folder: $(ls "$scratch/tmp")"
[ -z "$(ls -A "$scratch/tmp/brevora-$(id -u)")" ] || fail "check left its work folder behind"
[ "$(stat -c %a "$scratch/tmp/brevora-$(id -u)")" = 700 ] || fail "the private folder is open to others"

# 3. A check that cannot look at everything fails: no work folder (TMPDIR is a file) is
# status 1, and a full TMPDIR gives the same findings as an empty one, or status 1.
touch "$scratch/not-a-folder"
write_template "$scratch/f.brv" '<a href="www.example.com">x</a>'
TMPDIR="$scratch/not-a-folder" "$export_cmd" --offline check "$scratch/f.brv" - >/dev/null 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "check without a work folder: status $status, expected 1"
"$export_cmd" --offline check "$scratch/f.brv" - >"$scratch/expected" 2>/dev/null
if unshare -m true 2>/dev/null; then
  unshare -m bash -c '
    mount -t tmpfs -o size=32k tmpfs "$1" || exit 99
    mkdir "$1/brevora-$(id -u)" && chmod 700 "$1/brevora-$(id -u)"
    head -c 64k /dev/zero >"$1/filler" 2>/dev/null
    TMPDIR="$1" "$2" --offline check "$3" - >"$4" 2>"$5"
  ' _ "$scratch/tmp" "$export_cmd" "$scratch/f.brv" "$scratch/full.out" "$scratch/err"
  status=$?
  if [ $status -ne 99 ] && [ $status -ne 1 ]; then
    [ $status -eq 4 ] || fail "check with a full TMPDIR: status $status, expected 4 or 1"
    cmp -s "$scratch/expected" "$scratch/full.out" || fail "check with a full TMPDIR found less: $(cat "$scratch/err")"
  fi
fi

# 4. --now takes only a date and time that exist.
for now in "2026-02-31 10:00:00" "2026-02-29 10:00:00" "2026-12-13 10:00:60" "0000-01-01 10:00:00" \
           "2026-13-01 10:00:00" "2026-04-31 00:00:00"; do
  "$export_cmd" --now "$now" rss "$scratch/t.brv" "$scratch/n.xml" 2>"$scratch/err"
  status=$?
  [ $status -eq 2 ] || fail "--now \"$now\": status $status, expected 2"
  [ -e "$scratch/n.xml" ] && { fail "--now \"$now\" wrote the feed"; rm -f "$scratch/n.xml"; }
done
"$export_cmd" --now "2024-02-29 23:59:59" rss "$scratch/t.brv" "$scratch/n.xml" 2>"$scratch/err" \
  || fail "--now on a leap day: $(cat "$scratch/err")"
grep -q "Thu, 29 Feb 2024 23:59:59" "$scratch/n.xml" || fail "the leap day is not in the feed"

# 5. A template that cannot be read: the check names the reason as the exports do.
for template in "$scratch/none.brv" "$scratch/tmp"; do
  "$export_cmd" --offline check "$template" - >/dev/null 2>"$scratch/check.err"
  status=$?
  "$export_cmd" html "$template" "$scratch/x.html" 2>"$scratch/html.err"
  [ $status -eq 1 ] || fail "check of $(basename "$template"): status $status"
  cmp -s "$scratch/check.err" "$scratch/html.err" || fail "check and html differ: $(cat "$scratch/check.err" "$scratch/html.err")"
  grep -q '": .' "$scratch/check.err" || fail "no reason: $(cat "$scratch/check.err")"
done

# 6. The check's line output shows a template's control characters escaped, never raw.
write_template "$scratch/esc.brv" $'<a href="\e]0;pwned\a\e[2J">x</a>'
"$export_cmd" --offline check "$scratch/esc.brv" - >"$scratch/out" 2>/dev/null
grep -q 'link-invalid' "$scratch/out" || fail "no finding for the planted link: $(cat -v "$scratch/out")"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$scratch/out" && fail "raw control characters: $(cat -v "$scratch/out")"
grep -qF ']0;pwned\u0007\u001b[2J' "$scratch/out" || fail "not escaped: $(cat -v "$scratch/out")"

# 7. --deadline ends the whole check; the addresses left are listed as not checked.
links=""
for i in $(seq 10); do links="$links<a href=\"$base/slow?$i\">Seite $i</a> "; done
write_template "$scratch/slow.brv" "$links"
started=$(date +%s%N)
"$export_cmd" --timeout 20 --deadline 1 check "$scratch/slow.brv" - >"$scratch/out" 2>"$scratch/err"
status=$?
elapsed=$((($(date +%s%N) - started) / 1000000))
[ $status -eq 4 ] || fail "--deadline: status $status, expected 4"
[ $elapsed -lt 4000 ] || fail "--deadline 1 took $elapsed ms"
[ "$(grep -c "^address-not-checked	block 1, text: $base/slow?[0-9]*: not checked (the check's time ran out)$" "$scratch/out")" -eq 10 ] \
  || fail "--deadline: $(cat "$scratch/out")"
"$export_cmd" --deadline 0 check "$scratch/slow.brv" - >/dev/null 2>&1
[ $? -eq 2 ] || fail "--deadline 0: not a usage error"

[ $failures -eq 0 ] && echo "command frame: all passed"
exit $failures
