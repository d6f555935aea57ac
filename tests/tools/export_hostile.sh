#!/usr/bin/env bash
# brevora-export against files and folders that someone else prepared: outputs that are no
# files or are the template, templates that are no files or far too large, picture names that
# point at other files, pictures too large for a mail, work folders left by killed runs, and
# output names as long as a file name may be. Arguments: the program folder, tests/data.
set -u
bin=$1
export_cmd=$bin/brevora-export
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp
mkdir -p "$TMPDIR"
private=$TMPDIR/brevora-$(id -u)
. "$(dirname "$0")/../support/script_checks.sh"

# A template with one block whose picture the caller names.
template_with_picture() {  # file picture-path
  printf '[SETTINGS]\r\nBerteff=Hostile\r\n \r\n[BLOCK001]\r\nNews\r\n%s\r\n\r\n\r\nleft\r\ntext\r\n' "$2" >"$1"
}
jpeg() { printf '\xff\xd8\xff\xe0'; printf 'JFIF picture %s' "$1"; }

# Outputs that are no regular files are refused and stay as they were; a link's target is
# replaced and the link stays.
mkdir -p "$scratch/out"
mkfifo "$scratch/out/pipe.txt"
mkdir "$scratch/out/folder.txt"
run 1 "pipe as output" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/out/pipe.txt"
said "not a file" "pipe as output"
[ -p "$scratch/out/pipe.txt" ] || fail "the pipe was replaced"
run 1 "folder as output" "$export_cmd" html "$bin/Brevora_Vorlage.brv" "$scratch/out/folder.txt"
[ -d "$scratch/out/folder.txt" ] || fail "the folder was replaced"
[ -e "$scratch/out/NEW1.jpg" ] && fail "pictures copied for a refused output"
ln -s pipe.txt "$scratch/out/to-pipe.txt"
run 1 "link to a pipe as output" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/out/to-pipe.txt"
printf 'old' >"$scratch/out/real.txt"
ln -s real.txt "$scratch/out/link.txt"
run 0 "link as output" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/out/link.txt"
[ -L "$scratch/out/link.txt" ] || fail "the link was replaced by a file"
[ "$(cat "$scratch/out/real.txt")" != old ] && [ -s "$scratch/out/real.txt" ] || fail "the link's target was not written"

# The template is never its own output, under no name.
cp "$bin/Brevora_Vorlage.brv" "$scratch/t.brv"
ln "$scratch/t.brv" "$scratch/hard.brv"
ln -s t.brv "$scratch/soft.brv"
for output in t.brv hard.brv soft.brv ./t.brv; do
  run 1 "template as output ($output)" "$export_cmd" text "$scratch/t.brv" "$scratch/$output"
  said "template itself" "template as output ($output)"
done
cmp -s "$scratch/t.brv" "$bin/Brevora_Vorlage.brv" || fail "the template was changed"

# Templates that are no regular files, or far too large, fail at once with a reason.
mkfifo "$scratch/pipe.brv"
run 1 "pipe as template" "$export_cmd" text "$scratch/pipe.brv" "$scratch/x.txt"
said "not a regular file" "pipe as template"
run 1 "/dev/zero as template" "$export_cmd" text /dev/zero "$scratch/x.txt"
said "not a regular file" "/dev/zero as template"
truncate -s 65M "$scratch/huge.brv"
run 1 "huge template" "$export_cmd" text "$scratch/huge.brv" "$scratch/x.txt"
said "larger than" "huge template"
rm -f "$scratch/huge.brv"
[ -e "$scratch/x.txt" ] && fail "output written for a template that was not read"

# A picture named like a file in the output folder replaces only an earlier picture copy, and
# the copy never carries an execute bit. A page that fails leaves no copy behind.
mkdir -p "$scratch/pics" "$scratch/html"
{ printf 'GIF89a\n'; printf '#!/bin/sh\necho owned\n'; } >"$scratch/pics/run.sh"
printf '#!/bin/sh\necho mine\n' >"$scratch/html/run.sh"
chmod 755 "$scratch/html/run.sh"
printf '[SETTINGS]\r\nBerteff=Hostile\r\nKopfLogo=$STARTPATH$Images/NEW1.jpg\r\n \r\n[BLOCK001]\r\nNews\r\n%s\r\n\r\n\r\nleft\r\ntext\r\n' \
  "$scratch/pics/run.sh" >"$scratch/script.brv"
run 1 "picture named like a script" "$export_cmd" html "$scratch/script.brv" "$scratch/html/news.html"
said "run.sh" "picture named like a script"
[ "$(cat "$scratch/html/run.sh")" = "$(printf '#!/bin/sh\necho mine')" ] || fail "the script was replaced"
[ "$(ls -A "$scratch/html")" = "run.sh" ] || fail "a failed export left files: $(ls -A "$scratch/html")"
rm "$scratch/html/run.sh"
cp "$scratch/pics/run.sh" "$scratch/html/run.sh"
chmod 755 "$scratch/html/run.sh"
run 0 "an earlier picture copy is replaced" "$export_cmd" html "$scratch/script.brv" "$scratch/html/news.html"
[ -x "$scratch/html/run.sh" ] && fail "the picture copy carries an execute bit"

# A template that starts like a GIF and names itself as its picture stays the template.
printf 'GIF89a\r\n[SETTINGS]\r\nBerteff=Self\r\n \r\n[BLOCK001]\r\nNews\r\n%s\r\n\r\n\r\nleft\r\ntext\r\n' \
  "$scratch/pics/self.brv" >"$scratch/html/self.brv"
cp "$scratch/html/self.brv" "$scratch/self.expected"
printf 'GIF89a other' >"$scratch/pics/self.brv"
run 1 "picture named like the template" "$export_cmd" html "$scratch/html/self.brv" "$scratch/html/self.html"
cmp -s "$scratch/html/self.brv" "$scratch/self.expected" || fail "the template was replaced by a picture"

# Pictures are streamed into the page's folder; a mail refuses one too large for a mail.
jpeg big >"$scratch/pics/big.jpg"
truncate -s 30M "$scratch/pics/big.jpg"
template_with_picture "$scratch/big.brv" "$scratch/pics/big.jpg"
run 1 "picture too large for a mail" "$export_cmd" eml "$scratch/big.brv" "$scratch/big.eml"
said "too large" "picture too large for a mail"
[ -e "$scratch/big.eml" ] && fail "an e-mail was written with a picture too large"
mkdir -p "$scratch/bightml"
run 0 "a large picture beside a page" "$export_cmd" html "$scratch/big.brv" "$scratch/bightml/news.html"
cmp -s "$scratch/pics/big.jpg" "$scratch/bightml/big.jpg" || fail "the large picture was not copied whole"
rm -rf "$scratch/bightml" "$scratch/pics/big.jpg"

# An output name of 250 bytes is a valid name and is written.
long=$(printf 'n%.0s' $(seq 1 246)).txt
run 0 "output name of 250 bytes" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/out/$long"
[ -s "$scratch/out/$long" ] || fail "the long-named output is missing"

# Work folders live in the private temporary folder and are gone after each run; those of
# killed runs are removed by the next run, and killed runs leave no hidden files beside outputs.
mkdir -p "$scratch/kill"
for delay in 0.01 0.02 0.03 0.05 0.08 0.1 0.15 0.2; do
  "$export_cmd" msg "$bin/Brevora_Vorlage.brv" "$scratch/kill/news.msg" 2>/dev/null &
  sleep "$delay"
  kill -9 $! 2>/dev/null
  wait $! 2>/dev/null
done
# Without unnamed files (O_TMPFILE) in this file system, a kill may hit the short moment in
# which the new content has a hidden name.
if python3 -c 'import os, sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY))' "$scratch/kill" 2>/dev/null; then
  hidden=$(find "$scratch/kill" -name '.*' -type f | wc -l)
  [ "$hidden" -eq 0 ] || fail "killed runs left $hidden hidden files beside the output"
fi
ls "$TMPDIR" | grep -q '^brevora-export' && fail "a work folder was made outside the private folder"
find "$private" -maxdepth 1 -name 'export-*' -exec touch -d '2 hours ago' {} +
run 0 "export after killed runs" "$export_cmd" eml "$bin/Brevora_Vorlage.brv" "$scratch/kill/news.eml"
left=$(find "$private" -mindepth 1 -maxdepth 1 -name 'export-*' | wc -l)
[ "$left" -eq 0 ] || fail "$left work folders left in the private folder"

# A private folder that others could write to is replaced, and nothing planted in it is used.
printf 'mine' >"$scratch/private.txt"
chmod 400 "$scratch/private.txt"
rm -rf "$private"
mkdir -m 777 "$private"
chmod 777 "$private"
ln -s "$scratch/private.txt" "$private/Temp001.edt"
# (The page, text and feed keep their blocks in memory and use no temporary folder; the
# e-mail formats do.)
run 0 "text export beside a planted private folder" "$export_cmd" text "$bin/Brevora_Vorlage.brv" "$scratch/out/p.txt"
[ "$(stat -c %a "$scratch/private.txt")" = 400 ] || fail "the text export made the planted link's target writable"
run 0 "export with a planted private folder" "$export_cmd" eml "$bin/Brevora_Vorlage.brv" "$scratch/out/p.eml"
[ "$(stat -c %a "$private")" = 700 ] || fail "the private folder is still open to others"
[ -L "$private/Temp001.edt" ] && fail "the planted link is still in the private folder"
[ "$(stat -c %a "$scratch/private.txt")" = 400 ] || fail "the planted link's target was made writable"

[ "$failures" -eq 0 ] && echo "all hostile-input export checks passed"
exit $((failures > 0))
