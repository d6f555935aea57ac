#!/usr/bin/env bash
# The RSS feed of brevora-export read by an XML parser (Python's): every Windows-1252
# character of the template arrives as that character, the five bytes the code page leaves
# unused as "?", and the dates carry the local offset of their own day in winter and summer.
# Arguments: the program folder (binaries and data), tests/data.
set -u
bin=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch/feed.brv" <<'PY' || exit 1
import sys
every = b"x" + bytes(range(0x20, 0x100))  # x: values are trimmed
template = (b"[SETTINGS]\r\nBerteff=" + every + b"\r\nTitel1=\x84Zitat\x93\r\nTitel2=\x96 \x80\r\n"
            b"ImpressumURL=www.b.example\r\n \r\n"
            b"[BLOCK001]\r\n" + every + b"\r\n\r\n\r\nwww.x.example/?a=1&b=\x80\r\nleft\r\n<b>x</b> ]]> \xe4\r\n \r\n")
open(sys.argv[1], "wb").write(template)
PY

# A zone as a POSIX rule (Central Europe), so that no time-zone database is needed.
zone="CET-1CEST,M3.5.0,M10.5.0/3"
for when in "2026-01-15 12:00:00" "2026-07-15 12:00:00"; do
  file=$scratch/${when%% *}.xml
  TZ=$zone "$bin/brevora-export" --now "$when" rss "$scratch/feed.brv" "$file" || { echo "FAIL: rss export"; exit 1; }
done

python3 - "$scratch" <<'PY'
import sys
import xml.etree.ElementTree as ET

folder = sys.argv[1]
unused = {0x81, 0x8D, 0x8F, 0x90, 0x9D}
every = "x" + "".join("?" if b in unused else bytes([b]).decode("cp1252") for b in range(0x20, 0x100))
failures = 0

def expect(what, got, want):
    global failures
    if got != want:
        print("FAIL: %s: %r, expected %r" % (what, got, want))
        failures += 1

for day, offset, weekday in (("2026-01-15", "+0100", "Thu"), ("2026-07-15", "+0200", "Wed")):
    raw = open("%s/%s.xml" % (folder, day), "rb").read()
    expect("declaration", raw.split(b"\r\n")[0], b'<?xml version="1.0" encoding="UTF-8"?>')
    channel = ET.fromstring(raw).find("channel")  # a parse error fails the test
    expect("subject", channel.findtext("title"), every)
    expect("description", channel.findtext("description"), "\u201eZitat\u201c \u2013 \u20ac")
    item = channel.find("item")
    expect("headline", item.findtext("title"), every)
    expect("text", item.findtext("description"), "<b>x</b> ]]> \u00e4")
    expect("link", item.findtext("link"), "http://www.x.example/?a=3D1&b=3D\u20ac")
    date = "%s, 15 %s 2026 12:00:00 %s" % (weekday, "Jan" if day.endswith("01-15") else "Jul", offset)
    expect("channel date", channel.findtext("pubDate"), date)
    expect("item date", item.findtext("pubDate"), date)
sys.exit(1 if failures else 0)
PY
