#!/usr/bin/env bash
# Outputs of brevora-export and BRV_64BitConvert that the user protected or that someone else
# prepared: a read-only file is refused by every format, the check report and the converter; a
# link planted by another user in a folder that everyone may write (as /tmp) is not followed;
# hidden copies that killed runs left beside an output are removed by the next write of that
# output, and only those. Arguments: the program folder, tests/data.
set -u
bin=$1
export_cmd=$bin/brevora-export
convert=$bin/BRV_64BitConvert
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR=$scratch/tmp
mkdir -p "$TMPDIR"
. "$(dirname "$0")/../support/script_checks.sh"

template=$bin/Brevora_Vorlage.brv
offline() { [ "$1" = check ] && echo --offline; }  # the check asks no server here
mkdir -p "$scratch/out"

# A read-only output stays as it was under every format, directly or behind a link.
for format in html text rss eml msg check; do
  output=$scratch/out/protected-$format
  printf 'protected' >"$output"
  chmod 444 "$output"
  run 1 "read-only $format output" "$export_cmd" $(offline "$format") "$format" "$template" "$output"
  said "read-only" "read-only $format output"
  [ "$(cat "$output")" = protected ] || fail "the read-only $format output was replaced"
  [ "$(stat -c %a "$output")" = 444 ] || fail "the read-only $format output was made writable"
done
ln -s protected-text "$scratch/out/to-protected.txt"
run 1 "link to a read-only output" "$export_cmd" text "$template" "$scratch/out/to-protected.txt"
said "read-only" "link to a read-only output"
[ "$(cat "$scratch/out/protected-text")" = protected ] || fail "the read-only file behind a link was replaced"
# An output that may be written is replaced as before.
printf 'old' >"$scratch/out/open.txt"
run 0 "writable output" "$export_cmd" text "$template" "$scratch/out/open.txt"
[ "$(cat "$scratch/out/open.txt")" != old ] || fail "a writable output was not replaced"

# The converter refuses a read-only output in both directions.
export BREVORA_CONVERT_TOKEN="token-for-the-tests1"
"$export_cmd" eml "$template" "$scratch/news.eml" || fail "no .eml to convert"
"$export_cmd" msg "$template" "$scratch/news.msg" || fail "no .msg to convert"
for direction in eml:msg msg:eml; do
  from=${direction%:*} to=${direction#*:}
  output=$scratch/out/converted.$to
  printf 'protected' >"$output"
  chmod 444 "$output"
  run 1 "converter onto a read-only .$to" "$convert" "$BREVORA_CONVERT_TOKEN" "$scratch/news.$from" "$output"
  said "read-only" "converter onto a read-only .$to"
  [ "$(cat "$output")" = protected ] || fail "the converter replaced a read-only .$to"
done

# In a sticky folder that everyone may write, a link of another user is not followed; the
# user's own link is. Only root can give a link to another user.
if [ "$(id -u)" -eq 0 ] && other=$(id -u nobody 2>/dev/null); then
  shared=$scratch/shared
  mkdir -m 1777 "$shared"
  chmod 1777 "$shared"
  mkdir "$scratch/victim"
  printf 'precious' >"$scratch/victim/file.html"
  for format in html text rss eml check; do
    ln -sfn "$scratch/victim/file.html" "$shared/news.$format"
    chown -h "$other" "$shared/news.$format"
    run 1 "$format through a planted link" "$export_cmd" $(offline "$format") "$format" "$template" "$shared/news.$format"
    said "link of another user" "$format through a planted link"
    [ "$(cat "$scratch/victim/file.html")" = precious ] || fail "$format through a planted link replaced its target"
  done
  ln -sfn "$scratch/victim/file.html" "$shared/mine.txt"
  run 0 "own link in a shared folder" "$export_cmd" text "$template" "$shared/mine.txt"
  [ "$(cat "$scratch/victim/file.html")" != precious ] || fail "the user's own link was not followed"
  # The folder's owner may place links there (as the kernel's rule allows).
  chown "$other" "$shared"
  printf 'precious' >"$scratch/victim/file.html"
  run 0 "link of the folder's owner" "$export_cmd" text "$template" "$shared/news.text"
  [ "$(cat "$scratch/victim/file.html")" != precious ] || fail "the folder owner's link was not followed"
fi

# Hidden copies that a killed run left beside the output are removed by the next export of it:
# only the program's own pattern, only those of processes that have ended.
sleep 0 &
dead=$!
wait "$dead"
sleep 60 &
alive=$!
mkdir -p "$scratch/beside"
for name in ".news.html.brvtmp-$dead-aB3dE9" ".news.html.brvtmp-$alive-aB3dE9" ".news.html.backup" \
  ".other.html.brvtmp-$dead-aB3dE9"; do
  printf 'copy' >"$scratch/beside/$name"
done
run 0 "export beside stale hidden copies" "$export_cmd" html "$template" "$scratch/beside/news.html"
[ -e "$scratch/beside/.news.html.brvtmp-$dead-aB3dE9" ] && fail "a killed run's hidden copy was kept"
for name in ".news.html.brvtmp-$alive-aB3dE9" ".news.html.backup" ".other.html.brvtmp-$dead-aB3dE9"; do
  [ -e "$scratch/beside/$name" ] || fail "$name was removed"
done
kill "$alive" 2>/dev/null

[ "$failures" -eq 0 ] && echo "all output guard checks passed"
exit $((failures > 0))
