#!/usr/bin/env python3
"""Reads an .eml written by `brevora-export eml` with Python's email package
(policy=default) and checks it against the HTML and text exports of the same
template, made with the same date:

  eml_check.py MAIL.eml PAGE.html TEXT.txt TEMPLATE.brv [--external URL]

PAGE.html is `brevora-export html` (its pictures lie beside it), TEXT.txt is
`brevora-export text` (the text version without its second line; the second
line is the template's Titel1). Prints one line per failed check and exits 1
when any failed.
"""
import email
import email.policy
import os
import re
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


SRC = re.compile(r'(\bsrc\s*=\s*)(["\'])(.*?)\2', re.IGNORECASE | re.DOTALL)


def src_values(html):
    return [m.group(3).strip() for m in SRC.finditer(html)]


def normalise_src(html):
    """Blanks and line breaks around a src value mean nothing to a reader."""
    return SRC.sub(lambda m: m.group(1) + m.group(2) + m.group(3).strip() + m.group(2), html)


def template_value(template, key):
    for line in template.split("\r\n"):
        if line.startswith(key + "="):
            return line[len(key) + 1:]
    return None


def main(argv):
    external = None
    if "--external" in argv:
        at = argv.index("--external")
        external = argv[at + 1]
        del argv[at:at + 2]
    mail_file, page_file, text_file, template_file = argv[1:5]
    page_dir = os.path.dirname(os.path.abspath(page_file))

    with open(mail_file, "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    page = open(page_file, "rb").read().decode("cp1252", errors="replace")
    text_export = open(text_file, "rb").read().decode("cp1252")
    template = open(template_file, "rb").read().decode("cp1252")

    for part in message.walk():
        check(not part.defects, "parser defects in %s: %r" % (part.get_content_type(), part.defects))

    subject = template_value(template, "Berteff").strip(" \t\x00\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f"
                                                        "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f")
    check(str(message["Subject"]) == subject, "subject %r, expected %r" % (str(message["Subject"]), subject))
    check(message["X-Unsent"] == "1", "X-Unsent is %r" % message["X-Unsent"])

    # Shape: multipart/alternative (text/plain, multipart/related (text/html, pictures)),
    # without the related level when nothing is embedded.
    check(message.get_content_type() == "multipart/alternative", "top is %s" % message.get_content_type())
    parts = list(message.iter_parts())
    if not check(len(parts) == 2, "alternative has %d parts" % len(parts)):
        return
    plain, second = parts
    check(plain.get_content_type() == "text/plain", "first alternative is %s" % plain.get_content_type())
    if external is None:
        if not check(second.get_content_type() == "multipart/related",
                     "second alternative is %s" % second.get_content_type()):
            return
        related = list(second.iter_parts())
        html_part, pictures = related[0], related[1:]
        check(second.get_param("type") == "text/html", "related type is %r" % second.get_param("type"))
    else:
        html_part, pictures = second, []
    check(html_part.get_content_type() == "text/html", "body is %s" % html_part.get_content_type())
    check(html_part.get_content_charset() is not None, "the HTML part has no charset label")
    check(plain.get_content_charset() is not None, "the text part has no charset label")
    html = html_part.get_content()

    # Pictures: each part is a file beside the exported page, byte for byte.
    by_cid = {}
    for picture in pictures:
        check(picture.get_content_maintype() == "image", "related part %s" % picture.get_content_type())
        cid = (picture["Content-ID"] or "").strip()
        check(cid.startswith("<") and cid.endswith(">"), "Content-ID %r" % cid)
        cid = cid[1:-1]
        check(cid not in by_cid, "Content-ID %s used twice" % cid)
        by_cid[cid] = picture
        name = picture.get_filename()
        beside = os.path.join(page_dir, name or "")
        if check(name and os.path.isfile(beside), "picture part %r is no picture of the page" % name):
            check(picture.get_content() == open(beside, "rb").read(), "bytes of %s differ from the file" % name)

    # HTML: no src names a local file; with every cid put back as the picture's file name
    # the body is the exported page.
    for src in src_values(html):
        local = src and not re.match(r"^(cid|https?):", src, re.IGNORECASE)
        check(not local, "src still names a local file: %r" % src)
        if src.lower().startswith("cid:"):
            check(src[4:] in by_cid, "src %r names no part" % src)
        if external is not None:
            check(src == "" or src.startswith(external), "src %r is not under %s" % (src, external))
    restored = SRC.sub(lambda m: m.group(1) + m.group(2) + (by_cid[m.group(3).strip()[4:]].get_filename()
                                                            if m.group(3).strip()[4:] in by_cid else m.group(3))
                       + m.group(2), html)
    check(normalise_src(restored) == normalise_src(page), "the HTML body is not the exported page")
    used = {src for src in src_values(page) if src and not re.match(r"^[a-z]+:", src, re.IGNORECASE)}
    if external is None:
        embedded = {p.get_filename() for p in pictures}
        check(used == embedded, "pictures of the page %s, embedded %s" % (sorted(used), sorted(embedded)))

    # Text: the text version from its second line. The text export is the same without that
    # second line, which holds the template's first title line.
    text = plain.get_content()
    check(text.endswith("\r\n"), "the text part does not end with CR LF")
    lines = text.split("\r\n")[:-1]
    export_lines = text_export.split("\r\n")[:-1]
    check(lines[1:] == export_lines[1:], "the text part differs from the text version")
    titel1 = template_value(template, "Titel1")
    if not re.search(r"[<&{]", titel1):
        check(lines[0] == titel1, "first text line %r, expected %r" % (lines[0], titel1))


if __name__ == "__main__":
    main(list(sys.argv))
    for failure in failures:
        print("eml_check: " + failure)
    sys.exit(1 if failures else 0)
