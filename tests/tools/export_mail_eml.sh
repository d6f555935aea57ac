#!/usr/bin/env bash
# brevora-export eml: the default template's e-mail read back by Python's email package
# (tests/peers/eml_check.py), the external-pictures mode, private files that must stay out,
# and failures that leave an older file alone.
# Arguments: $1 = program folder with the binaries, $2 = tests/data.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../peers/eml_check.py"
python=$(command -v python3 || echo /usr/bin/python3)
export=("$bin/brevora-export" --date 11.04.2011)
template="$bin/Brevora_Vorlage.brv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
ok() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# 1. Ordinary mode: structure, pictures, HTML and text against the html and text exports.
mkdir -p "$work/page"
if "${export[@]}" eml "$template" "$work/mail.eml" &&
   "${export[@]}" html "$template" "$work/page/page.html" &&
   "${export[@]}" text "$template" "$work/text.txt"; then
  if "$python" "$check" "$work/mail.eml" "$work/page/page.html" "$work/text.txt" "$template"; then ok
  else fail "eml_check on the default template"; fi
else
  fail "brevora-export could not write the default template's files"
fi

# 2. External pictures: no picture part, the web addresses kept.
url="https://www.example.com/bilder/"
mkdir -p "$work/external"
if "${export[@]}" --external "$url" eml "$template" "$work/external.eml" &&
   "${export[@]}" --external "$url" html "$template" "$work/external/page.html"; then
  if "$python" "$check" "$work/external.eml" "$work/external/page.html" "$work/text.txt" "$template" \
       --external "$url"; then ok
  else fail "eml_check in external-pictures mode"; fi
else
  fail "brevora-export --external eml"
fi

# 3. A template that names private files as pictures: they must not enter the message.
printf 'PRIVATE-HEADER-CONTENT' > "$work/private-header.jpg"
printf 'PRIVATE-TYPED-CONTENT' > "$work/private-typed.png"
sed -e "s|^KopfLogo=[^\r]*|KopfLogo=$work/private-header.jpg|" \
    -e "s|<b>nussig|<img src=\"$work/private-typed.png\"><img src=\"file://$work/private-header.jpg\"><b>nussig|" \
    "$template" > "$work/private.brv"
if ! grep -q "private-typed.png" "$work/private.brv"; then
  fail "the default template no longer has the block text this test edits"
elif "${export[@]}" eml "$work/private.brv" "$work/private.eml"; then
  if grep -q -e PRIVATE- -e UFJJVkFURS "$work/private.eml"; then fail "a private file entered the message"
  else ok; fi
else
  fail "brevora-export eml with private files named as pictures"
fi

# 4. Failures: exit status 1, a message, and an older file at the output left alone.
printf 'older message' > "$work/old.eml"
"${export[@]}" eml "$work/missing.brv" "$work/old.eml" 2> "$work/err.txt"
status=$?
if [ $status -eq 1 ] && [ -s "$work/err.txt" ] && [ "$(cat "$work/old.eml")" = "older message" ]; then ok
else fail "missing template: status $status, old file $(cat "$work/old.eml")"; fi

printf 'x' > "$work/not-a-folder"
"${export[@]}" eml "$template" "$work/not-a-folder/mail.eml" 2> "$work/err.txt"
status=$?
if [ $status -eq 1 ] && [ -s "$work/err.txt" ]; then ok
else fail "unwritable output: status $status"; fi

# 5. --now dates the message: the same inputs give the same file, another time another Date.
now=("$bin/brevora-export" --date 11.04.2011 --now "2012-03-05 09:07:03")
if TZ=Europe/Berlin "${now[@]}" eml "$template" "$work/now1.eml" &&
   TZ=Europe/Berlin "${now[@]}" eml "$template" "$work/now2.eml"; then
  if cmp -s "$work/now1.eml" "$work/now2.eml"; then ok; else fail "--now: two runs differ"; fi
  date_line=$(grep -a -m1 '^Date:' "$work/now1.eml" | tr -d '\r')
  [ "$date_line" = "Date: Mon, 05 Mar 2012 09:07:03 +0100" ] && ok || fail "--now: $date_line"
  if "$python" "$check" "$work/now1.eml" "$work/page/page.html" "$work/text.txt" "$template"; then ok
  else fail "eml_check of the message dated by --now"; fi
else
  fail "brevora-export --now eml"
fi
TZ=Europe/Berlin "$bin/brevora-export" --date 11.04.2011 --now "2012-03-06 09:07:03" eml "$template" "$work/now3.eml"
grep -a -q '^Date: Tue, 06 Mar 2012 09:07:03 +0100' "$work/now3.eml" && ok || fail "--now: the later date is not used"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
