#!/usr/bin/env bash
# brevora-export msg: the default template as an Outlook message, read by the peer readers
# msgconvert (subject, pictures with their Content-IDs) and olefile (unsent, HTML, class),
# compared with the .eml of the same template; and a failure that leaves an older file.
# Arguments: $1 = program folder with the binaries, $2 = tests/data.
set -u
bin=$1
data=$2
export=("$bin/brevora-export" --date 11.04.2011)
template="$bin/Brevora_Vorlage.brv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A temporary folder of its own for brevora-export's work folders, so that none left behind is missed
# and tests running beside this one do not count.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
failed=0
passed=0
ok() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

if ! "${export[@]}" msg "$template" "$work/news.msg" || ! "${export[@]}" eml "$template" "$work/news.eml"; then
  echo "FAIL: brevora-export could not write the .msg or the .eml"
  exit 1
fi
[ "$(head -c 8 "$work/news.msg" | od -An -tx1 | tr -d ' \n')" = "d0cf11e0a1b11ae1" ] && ok ||
  fail "the .msg is no Compound File"
# --now: the same inputs give the same .msg.
now=("$bin/brevora-export" --date 11.04.2011 --now "2012-03-05 09:07:03")
if "${now[@]}" msg "$template" "$work/now1.msg" && "${now[@]}" msg "$template" "$work/now2.msg"; then
  cmp -s "$work/now1.msg" "$work/now2.msg" && ok || fail "--now: two .msg runs differ"
else
  fail "brevora-export --now msg"
fi
# The private folder brevora-<uid> stays, as the desktop program's does; the work folders in it go.
leftovers=$(find "$TMPDIR" -mindepth 1 -maxdepth 2 ! -name "brevora-$(id -u)")
[ -z "$leftovers" ] && ok || fail "work folders left behind: $leftovers"

# msgconvert: same subject, every picture with its bytes, and the HTML naming each picture
# by its Content-ID. (The .eml is a build of its own, so its Content-IDs differ; the
# converter test compares them exactly.)
if msgconvert --outfile "$work/peer.eml" "$work/news.msg" 2> "$work/peer.err"; then
  if python3 - "$work/news.eml" "$work/peer.eml" <<'PY'
import email, email.policy, hashlib, re, sys
def read(path):
    with open(path, "rb") as f:
        return email.message_from_bytes(f.read(), policy=email.policy.default)
ours, peer = read(sys.argv[1]), read(sys.argv[2])
# msgconvert writes a subject outside ASCII as raw Latin-1 bytes instead of encoding it.
raw = re.search(rb"^Subject: ?(.*?)\r?$", open(sys.argv[2], "rb").read(), re.M).group(1)
peer_subject = raw.decode("latin-1") if raw.isascii() is False and b"=?" not in raw else str(peer["Subject"])
def pictures(m):
    return [p for p in m.walk() if p.get_content_maintype() == "image"]
def digests(m):
    return sorted(hashlib.sha256(p.get_content()).hexdigest() for p in pictures(m))
problems = []
if str(ours["Subject"]) != peer_subject:
    problems.append("subject %r, msgconvert read %r" % (str(ours["Subject"]), peer_subject))
if not digests(ours) or digests(ours) != digests(peer):
    problems.append("the pictures differ")
html = "".join(p.get_content() for p in peer.walk() if p.get_content_type() == "text/html")
for p in pictures(peer):
    cid = str(p["Content-ID"] or "").strip("<> ")
    if not cid or "cid:" + cid not in html:
        problems.append("picture %s: Content-ID %r not referenced by the HTML" % (p.get_filename(), cid))
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
PY
  then ok; else fail "msgconvert reads another message"; fi
else
  fail "msgconvert could not read the .msg: $(head -c 300 "$work/peer.err")"
fi

# olefile (system Python): an unsent IPM.Note with an HTML body and hidden inline pictures.
if /usr/bin/python3 "$data/../../../shared/testdata/tools/msgprops.py" --summary "$work/news.msg" > "$work/props.json"; then
  if /usr/bin/python3 - "$work/props.json" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))
problems = []
if p.get("message_class") != "IPM.Note": problems.append("class %r" % p.get("message_class"))
if not p.get("unsent"): problems.append("not marked unsent")
if not p.get("has_html_1013"): problems.append("no HTML body")
atts = p.get("attachments", [])
if not atts or not all(a.get("content_id") and a.get("hidden") for a in atts):
    problems.append("pictures without Content-ID or not hidden: %s" % atts)
for problem in problems: print(problem)
sys.exit(1 if problems else 0)
PY
  then ok; else fail "olefile sees no unsent HTML draft with inline pictures"; fi
else
  fail "olefile could not read the .msg"
fi

# A failure keeps the older file.
printf 'older message' > "$work/old.msg"
"${export[@]}" msg "$work/missing.brv" "$work/old.msg" 2> "$work/err.txt"
status=$?
if [ $status -eq 1 ] && [ -s "$work/err.txt" ] && [ "$(cat "$work/old.msg")" = "older message" ]; then ok
else fail "missing template: status $status"; fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
