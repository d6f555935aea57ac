#!/usr/bin/env bash
# BRV_64BitConvert from the command line: tokens, direction, the optional "true", copy-time
# mode, exit status and standard error, and the real .msg files of the shared test data.
# Arguments: $1 = program folder with the binaries, $2 = tests/data.
set -u
bin=$1
data=$2
convert="$bin/BRV_64BitConvert"
python=$(command -v python3 || echo /usr/bin/python3)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
ok() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# Runs the converter; sets status, and out/err to what it printed.
run() {
  timeout 120 "$convert" "$@" > "$work/stdout" 2> "$work/stderr"
  status=$?
  out=$(cat "$work/stdout")
  err=$(cat "$work/stderr")
}
expect_success() {  # description
  if [ $status -eq 0 ] && [ -z "$out$err" ]; then ok; else fail "$1: status $status, printed '$out$err'"; fi
}
expect_failure() {  # description; a reason on stderr
  if [ $status -ne 0 ] && [ -n "$err" ]; then ok; else fail "$1: status $status, stderr '$err'"; fi
}
expect_silent_refusal() {  # description
  if [ $status -ne 0 ] && [ -z "$out$err" ]; then ok; else fail "$1: status $status, printed '$out$err'"; fi
}
is_msg() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "d0cf11e0a1b11ae1" ]; }

export BREVORA_CONVERT_TOKEN="token-for-the-tests1"
export BREVORA_CONVERT_TIME_TOKEN="time-token-for-tests1"
token=$BREVORA_CONVERT_TOKEN
timeToken=$BREVORA_CONVERT_TIME_TOKEN

"$bin/brevora-export" --date 11.04.2011 eml "$bin/Brevora_Vorlage.brv" "$work/news.eml" ||
  { echo "FAIL: no .eml to convert"; exit 1; }

# .eml to .msg and back; the input stays.
run "$token" "$work/news.eml" "$work/news.msg"
expect_success ".eml to .msg"
is_msg "$work/news.msg" && ok || fail ".eml to .msg wrote no Compound File"
[ -f "$work/news.eml" ] && ok || fail "the input was deleted without \"true\""

run "$token" "$work/news.msg" "$work/back.eml"
expect_success ".msg to .eml"
if "$python" - "$work/news.eml" "$work/back.eml" <<'PY'
import email, email.policy, hashlib, sys
def read(path):
    with open(path, "rb") as f:
        return email.message_from_bytes(f.read(), policy=email.policy.default)
first, back = read(sys.argv[1]), read(sys.argv[2])
def pictures(m):
    return sorted((p["Content-ID"].strip("<> "), hashlib.sha256(p.get_content()).hexdigest())
                  for p in m.walk() if p.get_content_maintype() == "image")
problems = []
if str(first["Subject"]) != str(back["Subject"]):
    problems.append("subject %r became %r" % (str(first["Subject"]), str(back["Subject"])))
if pictures(first) != pictures(back):
    problems.append("pictures or their Content-IDs changed")
if not pictures(back):
    problems.append("no pictures came back")
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
PY
then ok; else fail "round trip .eml -> .msg -> .eml"; fi

# The peer reader msgconvert finds the same pictures under the same Content-IDs.
if msgconvert --outfile "$work/peer.eml" "$work/news.msg" 2> "$work/peer.err" &&
   "$python" - "$work/news.eml" "$work/peer.eml" <<'PY'
import email, email.policy, hashlib, sys
def pictures(path):
    with open(path, "rb") as f:
        m = email.message_from_bytes(f.read(), policy=email.policy.default)
    return sorted((str(p["Content-ID"]).strip("<> "), hashlib.sha256(p.get_content()).hexdigest())
                  for p in m.walk() if p.get_content_maintype() == "image")
sys.exit(0 if pictures(sys.argv[1]) and pictures(sys.argv[1]) == pictures(sys.argv[2]) else 1)
PY
then ok; else fail "msgconvert does not see the pictures with their Content-IDs $(head -c 200 "$work/peer.err")"; fi

# Upper-case extensions choose the direction too.
cp "$work/news.msg" "$work/UPPER.MSG"
run "$token" "$work/UPPER.MSG" "$work/upper.eml"
expect_success "upper-case .MSG"

# Wrong or missing token: nothing touched, nothing printed.
printf 'old' > "$work/kept.msg"
run "not-the-token" "$work/news.eml" "$work/kept.msg" true
expect_silent_refusal "wrong token"
[ "$(cat "$work/kept.msg")" = "old" ] && [ -f "$work/news.eml" ] && ok || fail "wrong token touched a file"
run "${token}x" "$work/news.eml" "$work/other.msg"
expect_silent_refusal "token with one character more"
[ ! -e "$work/other.msg" ] && ok || fail "token with one character more wrote a file"
run
expect_silent_refusal "no arguments"
run "$token"
expect_failure "token without paths"

# The built-in token counts only while no other is set.
unset BREVORA_CONVERT_TOKEN
run "$token" "$work/news.eml" "$work/env.msg"
expect_silent_refusal "the environment's token after it was unset"
export BREVORA_CONVERT_TOKEN=$token

# "true" deletes the input, any other fourth argument keeps it.
cp "$work/news.eml" "$work/keep.eml"
run "$token" "$work/keep.eml" "$work/keep.msg" TRUE
expect_success "fourth argument TRUE"
[ -f "$work/keep.eml" ] && ok || fail "\"TRUE\" deleted the input"
run "$token" "$work/keep.eml" "$work/keep.msg" true
expect_success "fourth argument true"
[ ! -e "$work/keep.eml" ] && is_msg "$work/keep.msg" && ok || fail "\"true\" did not delete the input"

# Copy-time mode: the output's modification time is the input's, in two-second steps.
for zone in UTC Europe/Berlin; do
  cp "$work/news.eml" "$work/timed.eml"
  TZ=$zone touch -d "2011-04-11 09:07:03" "$work/timed.eml"
  TZ=$zone run "$timeToken" "$work/timed.eml" "$work/timed.msg"
  expect_success "copy-time mode ($zone)"
  want=$(TZ=$zone date -d "2011-04-11 09:07:02" +%s)
  got=$(stat -c %Y "$work/timed.msg" 2>/dev/null)
  [ "$got" = "$want" ] && ok || fail "copy-time mode ($zone): time $got, expected $want"
done
cp "$work/news.eml" "$work/untimed.eml"
touch -d "2011-04-11 09:07:03" "$work/untimed.eml"
run "$token" "$work/untimed.eml" "$work/untimed.msg"
[ "$(stat -c %Y "$work/untimed.msg")" != "$(stat -c %Y "$work/untimed.eml")" ] && ok ||
  fail "the plain token copied the time"

# Failures: a reason on stderr, a non-zero status, no output file, the input kept.
printf 'old' > "$work/out.eml"
run "$token" "$work/missing.msg" "$work/out.eml"
expect_failure "missing input"
[ "$(cat "$work/out.eml")" = "old" ] && ok || fail "missing input touched the output"

# A failed conversion replaces nothing: the older output stays whole.
printf 'this is no Outlook message' > "$work/broken.msg"
run "$token" "$work/broken.msg" "$work/out.eml" true
expect_failure "broken .msg"
[ "$(cat "$work/out.eml")" = "old" ] && [ -f "$work/broken.msg" ] && ok || fail "broken .msg: old output lost or input deleted"
rm -f "$work/out.eml"

# Outputs that are no files are refused and kept (an empty folder too); a link's target is
# replaced, not the link.
mkdir "$work/empty.eml"
mkfifo "$work/pipe.eml"
for output in empty.eml pipe.eml; do
  run "$token" "$work/news.msg" "$work/$output"
  expect_failure "$output as output"
done
[ -d "$work/empty.eml" ] && [ -p "$work/pipe.eml" ] && ok || fail "a folder or pipe given as output was replaced"
printf 'old' > "$work/target.eml"
ln -s target.eml "$work/link.eml"
run "$token" "$work/news.msg" "$work/link.eml"
expect_success "a link as output"
[ -L "$work/link.eml" ] && grep -q '^Subject:' "$work/target.eml" && ok || fail "the link's target was not replaced"

printf 'text' > "$work/letter.txt"
run "$timeToken" "$work/letter.txt" "$work/letter.msg"
expect_failure "input of neither kind"
[ ! -e "$work/letter.msg" ] && ok || fail "input of neither kind wrote a file"

mkdir -p "$work/folder.msg"
cp "$work/news.eml" "$work/folder.msg/news.eml"
run "$token" "$work/folder.msg/news.eml" "$work/folder.out"
expect_failure "an .eml in a folder named .msg is read as .msg"

# The real .msg files of the shared test data: every file that the peer readers read
# converts; the broken ones fail cleanly.
broken=" marirs_bad_outlook.msg poi_clusterfuzz_5336473854148608.msg poi_unknown_properties.msg "
for msg in "$data"/../../../shared/testdata/msg/*.msg; do
  name=$(basename "$msg")
  run "$token" "$msg" "$work/real.eml"
  if [[ "$broken" == *" $name "* ]]; then
    if [ $status -eq 0 ] || { [ -n "$err" ] && [ ! -e "$work/real.eml" ]; }; then ok
    else fail "$name: status $status without a reason, or output left behind"; fi
  elif [ $status -eq 0 ] && "$python" -c '
import email, email.policy, sys
m = email.message_from_bytes(open(sys.argv[1], "rb").read(), policy=email.policy.default)
sys.exit(0 if m.get_content_type() else 1)' "$work/real.eml"; then ok
  else fail "$name: status $status ($err)"; fi
  rm -f "$work/real.eml"
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
