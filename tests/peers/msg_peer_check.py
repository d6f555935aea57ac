#!/usr/bin/python3
"""Peer checks of the .msg/.eml files our mail library writes (run by msg_peers.sh).

    /usr/bin/python3 msg_peer_check.py WRITER DATA_DIR SHARED_TESTDATA

WRITER converts INPUT.eml to .msg and INPUT.msg to .eml. DATA_DIR is tests/data, holding
msg/newsletter.eml (shaped like the e-mail builder's output); SHARED_TESTDATA is
../shared/testdata beside the project (real files and the peer tools). Exit code 0 when every check passed; each failure is printed.
"""
import email
import email.header
import email.policy
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

WRITER, DATA, SHARED = sys.argv[1], sys.argv[2], sys.argv[3]
TOOLS = os.path.join(SHARED, "tools")
sys.path.insert(0, TOOLS)
try:
    import msgprops  # noqa: E402  (needs olefile)
except ImportError as e:
    print("FAIL: %s (install the Debian package python3-olefile for /usr/bin/python3)" % e)
    sys.exit(1)

OUTLOOK_CLSID = "00020D0B-0000-0000-C000-000000000046"
DAMAGED = {"marirs_bad_outlook.msg", "poi_clusterfuzz_5336473854148608.msg", "poi_unknown_properties.msg"}
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, timeout=120, **kw)


def convert(src, dst):
    p = run([WRITER, src, dst])
    check(p.returncode == 0 and os.path.exists(dst), "our writer converts %s: %s" % (os.path.basename(src), p.stderr.decode(errors="replace").strip()))
    return p.returncode == 0


def parse_eml(path):
    with open(path, "rb") as f:
        return email.message_from_binary_file(f, policy=email.policy.default)


def leaves(part):
    """Leaf parts; an attached message or report (message/*) counts as one leaf (Python's walk() would enter it)."""
    if part.is_multipart() and part.get_content_maintype() != "message":
        return [leaf for child in part.iter_parts() for leaf in leaves(child)]
    return [part]


def defects(part):
    found = list(part.defects)
    if part.is_multipart() and part.get_content_maintype() != "message":
        for child in part.iter_parts():
            found += defects(child)
    return found


def raw_subject(path):
    """Subject as the file spells it: msgconvert writes non-ASCII subjects as raw bytes."""
    with open(path, "rb") as f:
        for line in f.read().split(b"\n\n")[0].split(b"\n"):
            if line.lower().startswith(b"subject:"):
                raw = line[8:].strip()
                try:
                    return str(email.header.make_header(email.header.decode_header(raw.decode("utf-8"))))
                except UnicodeDecodeError:
                    return raw.decode("latin-1")
    return ""


def body_and_attachments(msg):
    """Body texts (first text/plain and text/html that are no attachment) and the other leaves."""
    text = html = None
    rest = []
    for p in leaves(msg):
        ctype = p.get_content_type()
        is_attachment = p.get_content_disposition() == "attachment" or p.get_filename()
        if ctype == "text/plain" and text is None and not is_attachment:
            text = p.get_content()
        elif ctype == "text/html" and html is None and not is_attachment:
            html = p.get_content()
        elif ctype == "application/rtf":
            continue  # msgconvert adds the RTF body as a part of its own
        else:
            rest.append(p)
    return text, html, rest


def cid(part):
    v = part["Content-ID"]
    return str(v).strip().strip("<>") if v else None


def sha(data):
    return hashlib.sha256(data).hexdigest()


def source_pictures(eml_path):
    return {cid(p): sha(p.get_payload(decode=True)) for p in leaves(parse_eml(eml_path)) if cid(p)}


def check_draft_with_olefile(msg_path, subject, pictures):
    info = msgprops.analyze(msg_path, full=True)
    check(info["message_class"] == "IPM.Note", "olefile: message class")
    check(info["unsent"] is True, "olefile: unsent flag")
    check(info["subject"] == subject, "olefile: subject %r" % info["subject"])
    check(info["root_clsid"] == OUTLOOK_CLSID, "olefile: root CLSID")
    check(info["string_types"] == ["001F"], "olefile: Unicode strings only")
    check(info["has_nameid"], "olefile: named-property storage")
    check(info["html_1013_types"] == ["0102"] and info["has_rtf_1009"], "olefile: PR_HTML and PR_RTF_COMPRESSED")
    check(info["internet_cpid"] == 1252, "olefile: code page of the HTML")
    header = info["property_header_top"]
    check(header.get("attachment_count") == len(pictures) == info["attachment_count"], "olefile: attachment count")
    for a in info["attachments"]:
        name = a["storage"]
        check(a["content_id"] in pictures, "olefile: %s content id %r" % (name, a["content_id"]))
        check(a["hidden"] is True and a["attach_flags"] == 4, "olefile: %s hidden and rendered in the body" % name)
        check(a["method"] == 1 and a["rendering_position"] == 0xFFFFFFFF, "olefile: %s by value" % name)
        check(bool(a["mime_tag"]) and bool(a["long_filename"]), "olefile: %s MIME type and name" % name)


def check_draft_with_msgconvert(msg_path, subject, pictures, tmp):
    out = os.path.join(tmp, "msgconvert.eml")
    p = run(["msgconvert", "--outfile", out, msg_path])
    check(p.returncode == 0, "msgconvert reads our draft: %s" % p.stderr.decode(errors="replace")[-300:])
    if p.returncode != 0:
        return
    msg = parse_eml(out)
    text, html, rest = body_and_attachments(msg)
    check(raw_subject(out) == subject, "msgconvert: subject %r" % raw_subject(out))
    check(text is not None and "Grüße aus Köln & Bonn" in text, "msgconvert: text body")
    check(html is not None and all("cid:" + c in html for c in pictures), "msgconvert: HTML with cid references")
    got = {cid(p): sha(p.get_payload(decode=True)) for p in rest if cid(p)}
    check(got == pictures, "msgconvert: pictures with their content ids and bytes")


def find_msgreader():
    for folder in filter(None, os.environ.get("NODE_PATH", "").split(os.pathsep)):
        if os.path.isdir(os.path.join(folder, "@kenjiuno", "msgreader")):
            return True
    return False


def check_draft_with_msgreader(msg_path, subject, pictures):
    if not shutil.which("node") or not find_msgreader():
        print("SKIP: msgreader (npm @kenjiuno/msgreader) not on NODE_PATH")
        return
    p = run(["node", os.path.join(TOOLS, "msgdump.js"), msg_path])
    check(p.returncode == 0, "msgreader reads our draft: %s" % p.stdout.decode(errors="replace")[-300:])
    if p.returncode != 0:
        return
    d = json.loads(p.stdout)
    check(d["subject"] == subject, "msgreader: subject")
    check(d["messageFlags"] is not None and d["messageFlags"] & 8, "msgreader: unsent")
    check(d["hasHtml"] and d["htmlKind"] == "binary(0102)", "msgreader: HTML")
    check("Grüße aus Köln & Bonn" in (d["body"] or ""), "msgreader: text body")
    got = {a["contentId"]: a["sha256"] for a in d["attachments"] if a.get("contentId")}
    check(got == pictures, "msgreader: pictures with their content ids and bytes")
    check(all(a["hidden"] for a in d["attachments"]), "msgreader: pictures hidden")


def check_draft(tmp):
    src = os.path.join(DATA, "msg", "newsletter.eml")
    dst = os.path.join(tmp, "newsletter.msg")
    if not convert(src, dst):
        return
    subject = str(parse_eml(src)["Subject"])
    pictures = source_pictures(src)
    check_draft_with_olefile(dst, subject, pictures)
    check_draft_with_msgconvert(dst, subject, pictures, tmp)
    check_draft_with_msgreader(dst, subject, pictures)


def check_real_messages(tmp):
    """Every real .msg becomes an .eml that Python reads as the peers see the .msg."""
    folder = os.path.join(SHARED, "msg")
    for name in sorted(os.listdir(folder)):
        if name in DAMAGED:
            continue
        src = os.path.join(folder, name)
        ours = os.path.join(tmp, name + ".eml")
        if not convert(src, ours):
            continue
        info = msgprops.analyze(src, full=True)
        msg = parse_eml(ours)
        text, html, rest = body_and_attachments(msg)
        unicode = info["string_types"] != ["001E"]  # olefile and msgconvert read 8-bit strings as Latin-1
        check(not unicode or str(msg.get("Subject", "")) == (info["subject"] or ""),
              "%s: subject %r" % (name, str(msg.get("Subject"))))
        check(len(rest) == info["attachment_count"],
              "%s: %d attachments, olefile sees %d" % (name, len(rest), info["attachment_count"]))
        stored_ids = sorted(a["content_id"] for a in info["attachments"] if a["content_id"])
        check(sorted(filter(None, map(cid, rest))) == stored_ids, "%s: content ids as stored" % name)
        check((msg.get("X-Unsent") == "1") == bool(info["unsent"]), "%s: X-Unsent matches the unsent flag" % name)
        theirs = os.path.join(tmp, name + ".msgconvert.eml")
        if run(["msgconvert", "--outfile", theirs, src]).returncode != 0:
            check(not defects(msg), "%s: our .eml parses without defects" % name)
            continue  # msgconvert cannot read it (PEERS.md lists which)
        ref = parse_eml(theirs)
        ref_text, ref_html, ref_rest = body_and_attachments(ref)
        # Defects that come with the stored data (a damaged attached report) show in both.
        check(len(defects(msg)) <= len(defects(ref)), "%s: our .eml parses without defects" % name)
        # msgconvert drops subjects with characters beyond Latin-1 ("wide characters").
        their_subject = raw_subject(theirs)
        check(not unicode or not their_subject or str(msg["Subject"]) == their_subject,
              "%s: subject as msgconvert reads it" % name)
        check((text is None) == (ref_text is None), "%s: text body as msgconvert" % name)
        check(ref_html is None or html is not None, "%s: HTML body where msgconvert has one" % name)
        check(len(rest) == len(ref_rest), "%s: attachments as msgconvert" % name)


def main():
    if not shutil.which("msgconvert"):
        print("FAIL: msgconvert is not installed (Debian package libemail-outlook-message-perl)")
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        check_draft(tmp)
        check_real_messages(tmp)
    print("%d peer check(s) failed" % len(failures) if failures else "all peer checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
