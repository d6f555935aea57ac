#!/usr/bin/env python3
"""Generates a deterministic set of varied templates for the export checks.

  gen_templates.py --seed N --count N --jpegs DIR PROGRAM_DIR OUT_DIR

PROGRAM_DIR is filled with the pictures the templates refer to (small real
JPEGs taken from the JPEG files in --jpegs, plus a PNG, a GIF, a text file
named like a picture and a folder named like a picture).  OUT_DIR receives
the templates and "manifest.txt": one line per template, name TAB external
picture address ("-" for none).

Templates are Windows-1252 bytes; the texts mix plain and UTF-8 encoded
umlauts, typographic quotes, entities, markup, braces and link forms, and
the files vary in line ends, key spelling, block layouts and damage.
"""

import argparse
import os
import random
import struct
import sys
import zlib

KEYS = ["Berteff", "KopfLogo", "LogoAlign", "Titel1", "Titel2", "DateText",
        "SeperatorNews", "SeperatorAlign", "SeperatorImpressum", "ImpressumAlign",
        "ImpressumText", "ImpressumZusatz", "ImpressumMailTo", "ImpressumURL",
        "TextColor", "LinkColor", "BKGColor", "Font", "UnsubscribeLink",
        "UnsubscribeText", "Uebersicht", "Anchor", "Anchortext", "Anchoralign",
        "Nummern", "UebersichtText", "Bordercolor", "Bordesize", "Border",
        "DateOn", "HeadSeperator"]


# ---------------------------------------------------------------- pictures

def jpeg_variant(base, tag):
    """The same picture with a comment segment after SOI, so contents differ."""
    comment = tag.encode("ascii")
    return base[:2] + b"\xFF\xFE" + struct.pack(">H", len(comment) + 2) + comment + base[2:]


def tiny_png():
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    ihdr = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    idat = zlib.compress(b"\x00\xff\x00\x00")
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


TINY_GIF = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01"
            b"\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def fill_program_dir(pd, jpeg_dir):
    jpegs = []
    for name in sorted(os.listdir(jpeg_dir)):
        path = os.path.join(jpeg_dir, name)
        if name.lower().endswith(".jpg") and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            if data.startswith(b"\xFF\xD8\xFF"):
                jpegs.append(data)
    if not jpegs:
        sys.exit("no JPEG found in " + jpeg_dir)
    smallest = min(jpegs, key=len)
    files = {
        "Images/NEW1.jpg": jpeg_variant(smallest, "new1"),
        "Images/NEW2.jpg": jpeg_variant(smallest, "new2"),
        "Images/NEW3.jpg": jpeg_variant(smallest, "new3"),
        "Images/logo.jpg": jpeg_variant(smallest, "logo"),
        "pics/a.jpg": jpeg_variant(smallest, "pics-a"),
        "pics/sub/a.jpg": jpeg_variant(smallest, "pics-sub-a"),
        "pics/Foto 1.jpg": jpeg_variant(smallest, "foto-1"),
        "pics/b.png": tiny_png(),
        "pics/c.gif": TINY_GIF,
        "pics/fake.jpg": b"this is not a picture\r\n",
        "pics/empty.jpg": b"",
        "pics/NEW3.jpg": jpeg_variant(smallest, "pics-new3"),
    }
    for rel, data in files.items():
        path = os.path.join(pd, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(pd, "pics", "dir.jpg"), exist_ok=True)


def picture_paths(pd):
    full = pd.rstrip("/") + "/"
    return [
        "$STARTPATH$Images\\NEW1.jpg", "$STARTPATH$Images/NEW2.jpg",
        "$STARTPATH$Images\\logo.jpg", "$STARTPATH$pics\\a.jpg",
        "$STARTPATH$pics/sub/a.jpg", "$STARTPATH$pics\\sub\\a.jpg",
        "$STARTPATH$pics/b.png", "$STARTPATH$pics\\c.gif",
        "$STARTPATH$pics/fake.jpg", "$STARTPATH$pics/empty.jpg",
        "$STARTPATH$pics/dir.jpg", "$STARTPATH$pics/missing.jpg",
        "$STARTPATH$pics/Foto 1.jpg", "$STARTPATH$pics\\NEW3.jpg",
        full + "pics/a.jpg", full + "pics/c.gif", full + "Images/NEW3.jpg",
        "C:\\Bilder\\NEW3.jpg", "C:\\Bilder\\foto.jpg", "D:/fotos/NEW2.jpg",
        "$startpath$pics\\a.jpg", "x$STARTPATH$pics/a.jpg",
        "  $STARTPATH$pics/a.jpg  ", "", " ",
    ]


# ---------------------------------------------------------------- texts

PIECES = [
    "Hallo", "Newsletter", "Angebot", "Firma GmbH", "2024", "Preis 5,- ",
    "Gr\xfc\xdfe", "\xc4rger", "\xd6l", "M\xfcller & Sohn", "Stra\xdfe",
    "\xc3\xbc", "\xc3\x9c", "\xc3\xa4", "\xc3\x84", "\xc3\xb6", "\xc3\x96", "\xc3\x9f",
    "Gr\xc3\xbc\xc3\x9fe", "\xe3\xbc", "\xe3\x9c", "\xc3\x8c", "\xc3\xff", "\xe3\xff",
    "\xc3\xc3\x84\x84", "\x80", "10 \x80", "\x84Zitat\x93", "\x94", "\xbbPfeil\xab",
    "\x89", "\x95", "\x99", "\xa0", "\xac\xad\xb4\xb6", "\xe9t\xe9", "\xff\x9a\x9e",
    "H\xf4tel", "\xd4", "\x93Zitat\x94",
    "&amp;", "&uuml;", "&Uuml;", "&euro;", "&bogus;", "&nbsp;", "&#160;", "&#252;",
    "&#0252;", "&#x41;", "&brvbar;", "&brkbar;", "&hibar;", "&quot;", "&lt;b&gt;",
    "Tom & Jerry", "A & B", "&", "&&", "a&b;c",
    "<b>fett</b>", "<i>", "</i>", "<p>Hallo</p><p>Welt</p>", "<br>", "x < y",
    "a > b", "<", ">", "{color:red}", "{", "}", "body {x} Text",
    '"zitiert"', "'einfach'", "=", "a=b", "@", "]]>", "[BLOCK001] inline",
    "$ANREDE $NAME", "MELDUNG", "Neue Meldung", "NEUE MELDUNG", "Meldung",
    "\t", "  ", " ", "x\x1f", "\x0b",
    '<a href="http://x.de"><font color="#0000FF"><u>Link</u></font></a>',
    '<A HREF="y"><FONT COLOR="#0000ff"><U>Gross</U></FONT></A>',
    # Tags that end a line of the text version, and look-alikes that do not.
    "<p>Absatz</p>", "</P>", "<br/>", "<BR />", "<br clear=all>", "</div>", "</DIV >",
    "<ul><li>Punkt</li></ul>", "<table><tr><td>Zelle</td></tr></table>", "<h1>Titel</h1>",
    "</h6>", "</H3/>", "</h7>", "</h0>", "</ p>", "<brx>", "</pre>", "<br{x}>", "{<br>}",
    "<br", "</p", "Preis <5", "a <b", "1 < 2 > 0",
    # Entities of the Windows-1252 signs by name and Unicode number, and forms that are none.
    "&sbquo;", "&bdquo;", "&hellip;", "&permil;", "&lsquo;", "&rsquo;", "&ldquo;",
    "&rdquo;", "&bull;", "&ndash;", "&mdash;", "&trade;", "&macr;",
    "&#8364;", "&#8218;", "&#8222;", "&#8230;", "&#8240;", "&#8216;", "&#8217;",
    "&#8220;", "&#8221;", "&#8226;", "&#8211;", "&#8212;", "&#8482;", "&#166;", "&#175;",
    "&EURO;", "&#128;", "&#x20AC;", "&#08364;", "&tilde;",
    "\x82", "\x85", "\x91", "\x92", "\x96", "\x97",
]


def text(rng, lo=0, hi=4):
    return "".join(rng.choice(PIECES) + rng.choice(["", " ", ""]) for _ in range(rng.randint(lo, hi)))


def safe_title(rng):
    """A first title line without unbalanced "<" or "{": an unclosed one
    there would swallow the whole text version."""
    while True:
        t = text(rng)
        if balanced(t):
            return t


def balanced(t):
    inside = False
    for c in t:
        if c in "<{":
            inside = True
        elif c in ">}":
            inside = False
    return not inside


LINKS = ["", "www.firma.de", "http://www.firma.de/", "HTTPS://secure.de/a?b=c",
         "www.firma.de/?a=b&c=d", "http://x.de/?Subject=1&a=b", "info@firma.de",
         "mailto:info@firma.de", "MAILTO:info@firma.de?subject=a=b", "http://u@x.de/",
         "www.u@x.de", "\\\\server\\share", '  "www.quoted.de"  ', "{www.x.de}",
         "*www.star.de*", "'www.apo.de'", "www.\x80\xb0\xb2\xb3.de", "ftp://files.de",
         "  www.space.de  ", "www.gr\xc3\xbc\xc3\x9fe.de", "www.<b>.de", "a]]>b.de"]


def value_for(rng, key, pics):
    if key in ("KopfLogo", "SeperatorNews", "SeperatorImpressum"):
        return rng.choice(pics)
    if key in ("LogoAlign", "SeperatorAlign", "ImpressumAlign", "Anchoralign"):
        return rng.choice(["left", "center", "right", "Center", "RIGHT", "", "middle"])
    if key in ("TextColor", "LinkColor", "BKGColor", "Bordercolor"):
        return rng.choice(["#000000", "#FF0000", "00ff00", "#0000FF", "", "#GG0000", "#ABCDEF"])
    if key == "Font":
        return rng.choice(["Arial", "Verdana", "Times New Roman", "Courier", "Comic \xe4", ""])
    if key in ("Uebersicht", "Anchor", "Nummern", "Border", "DateOn", "HeadSeperator"):
        return rng.choice(["TRUE", "TRUE", "FALSE", "False", "true", "", "TRUE "])
    if key == "Bordesize":
        return rng.choice(["1", "3", "0", "", "abc", "12"])
    if key in ("UnsubscribeLink", "ImpressumURL"):
        return rng.choice(LINKS)
    if key == "UnsubscribeText":
        return rng.choice(["", "Abmelden", "  ", "Abmelden \xfcber <b>Link</b>", "\xc3\xbc\x80"])
    if key == "ImpressumMailTo":
        return rng.choice(["", "info@firma.de", "m\xc3\xbcller@firma.de", "a=b@c.de", "<x>"])
    if key == "Titel1":
        return safe_title(rng)
    if key == "DateText":
        return rng.choice(["", "Datum:", "  Stand vom  ", "\xc3\x9cbersicht vom", "\x80 Ausgabe", "\x0bx\x0b"])
    if key == "ImpressumZusatz":
        return rng.choice(["", "  ", text(rng, 1, 3)])
    return text(rng)


def setting_line(rng, key, value):
    name = key
    r = rng.random()
    if r < 0.08:
        name = key.lower()
    elif r < 0.12:
        name = key.upper()
    if value and rng.random() < 0.08:
        q = rng.choice(['"', "'"])
        value = q + value + q
    if rng.random() < 0.1:
        value = rng.choice([" ", "\t", " \t "]) + value + rng.choice(["", " ", "\t"])
    return name + "=" + value


def settings_section(rng, pics):
    header = rng.choice(["[SETTINGS]"] * 8 + ["[settings]", "[Settings]"])
    keys = list(KEYS)
    if rng.random() < 0.2:
        rng.shuffle(keys)
    lines = [header]
    for key in keys:
        if rng.random() < 0.08:
            continue  # missing key: its default applies
        lines.append(setting_line(rng, key, value_for(rng, key, pics)))
        if rng.random() < 0.03:
            lines.append(setting_line(rng, key, value_for(rng, key, pics)))  # ignored
    if rng.random() < 0.05:
        lines.append("Unbekannt=egal")
    return lines


def block_lines(rng, pics):
    head = rng.choice([text(rng, 0, 3), text(rng, 1, 2), "Neue Meldung", "NEUE MELDUNG",
                       "  Meldung mit Blanks  ", "", "MELDUNGeldung"])
    if rng.random() < 0.5:
        pic = ""
    else:
        pic = rng.choice(pics)
    link_text = rng.choice(["", "", "mehr...", "Weiterlesen \xbb", text(rng, 1, 2)])
    link_url = rng.choice(LINKS)
    body = rng.choice([text(rng, 0, 6), text(rng, 2, 8), "", "Right", "LEFT", "left x"])
    layout = rng.choices(["normal", "short", "doubled"], [6, 2, 1])[0]
    side = rng.choice(["left", "right", "left ", " right", "\tright", "right\t"])
    if layout == "normal":
        return [head, pic, link_text, link_url, side, body]
    if layout == "short":
        if body.strip(" \t\x0b\x1f") in ("left", "right"):
            body = "x" + body
        return [head, pic, link_text, link_url, body]
    return [head, pic, link_text, link_url, side, rng.choice(["left", "right", " left"]), body]


def blocks_part(rng, pics, count):
    lines = []
    numbers = list(range(1, count + 1))
    if rng.random() < 0.05 and count >= 2:
        numbers[1] += 1  # a gap: [BLOCK001], [BLOCK003]
    for pos, number in enumerate(numbers):
        if rng.random() < 0.9:
            lines.append(" ")
        header = "[BLOCK%03d]" % number
        r = rng.random()
        if r < 0.04:
            header = " " + header + "\t"
        elif r < 0.12 and pos > 0:
            header = "[BLOCK%03d]" % rng.choice(numbers[:pos])  # duplicate header
        lines.append(header)
        lines += block_lines(rng, pics)
        if rng.random() < 0.05:
            lines.append(rng.choice(["x[BLOCK001]", "[BLOCK01]", "[BLOCK0001]", "[block001]", "junk"]))
    return lines


def encode(lines, rng, ending=None, final=True):
    ending = ending or rng.choices(["\r\n", "\n", "\r"], [8, 1, 1])[0]
    body = ending.join(lines)
    if final and lines:
        body += ending
    return body.encode("latin-1")


def make_template(rng, pics, index):
    settings = settings_section(rng, pics) if rng.random() > 0.04 else []
    count = rng.choices([0, 1, 2, 3, 5, 8, 12], [1, 3, 3, 3, 2, 1, 1])[0]
    blocks = blocks_part(rng, pics, count)
    lines = settings + blocks
    if settings and blocks and rng.random() < 0.03:
        lines = blocks + settings  # settings after the blocks
    if blocks and rng.random() < 0.06:
        cut = rng.randint(1, 4)
        lines = lines[:-cut]  # last block cut short
    final = rng.random() > 0.1
    return encode(lines, rng, final=final)


def special_templates(rng, pics):
    base = settings_section(random.Random(1), pics)
    six = ["Kopf", "$STARTPATH$pics/a.jpg", "mehr", "www.x.de", "right", "Text"]
    yield "empty", b""
    yield "only_blank_line", b"\r\n"
    yield "no_settings", encode([" ", "[BLOCK001]"] + six, rng, "\r\n")
    yield "cr_only", encode(base + [" ", "[BLOCK001]"] + six, rng, "\r")
    yield "lf_only", encode(base + [" ", "[BLOCK001]"] + six, rng, "\n")
    yield "mixed_ends", b"\r\n".join(l.encode("latin-1") for l in base[:10]) + b"\r" + \
        b"\n".join(l.encode("latin-1") for l in base[10:] + [" ", "[BLOCK001]"] + six)
    yield "cut_short_first", encode(base + [" ", "[BLOCK001]", "a", "b", "c"], rng, "\r\n")
    yield "cut_short_second", encode(base + [" ", "[BLOCK001]"] + six + [" ", "[BLOCK002]", "x", "", "", "", "left"], rng, "\r\n")
    yield "text_exactly_left", encode(base + [" ", "[BLOCK001]", "H", "", "", "", "left", "left"], rng, "\r\n")
    yield "header_inside_text", encode(base + [" ", "[BLOCK001]", "H", "", "", "", "left", "[BLOCK002]", " ", "[BLOCK002]"] + six, rng, "\r\n")
    yield "duplicate_headers", encode(base + [" ", "[BLOCK001]", "Eins", "", "", "", "left", "<p>1</p>",
                                              " ", "[BLOCK002]", "Zwei", "", "", "", "Kurz",
                                              " ", "[BLOCK001]", "Drei", "", "", "", "right", "3",
                                              " ", " [BLOCK002] ", "Vier", "", "", "", "left", "right", "4"], rng, "\r\n")
    yield "stray_less_than", encode(["[SETTINGS]", "Titel1=Preis <5", "Titel2=a < b", "DateOn=FALSE",
                                     " ", "[BLOCK001]", "x < y", "", "", "", "left", "<p>Hallo</p><p>Welt</p><br>1 < 2",
                                     " ", "[BLOCK002]", "&euro; &#8222;Zitat&#8220; \x80", "", "", "", "left", "Ende"], rng, "\r\n")
    many = []
    for n in range(1, 1001):
        many += [" ", "[BLOCK%03d]" % (n % 1000), "Nr %d" % n, "", "", "", "left", "t%d" % n]
    ov = [l for l in base if not l.lower().startswith("uebersicht=")] + ["Uebersicht=TRUE"]
    yield "thousand_blocks", encode(ov + many, rng, "\r\n")
    twelve = []
    for n in range(1, 13):
        twelve += [" ", "[BLOCK%03d]" % n, rng.choice(["Neue Meldung", "NEUE MELDUNG", "Eintrag %d" % n, ""]),
                   "", "", "", "left", "t"]
    yield "overview_twelve", encode(["[SETTINGS]", "Uebersicht=TRUE", "Anchor=TRUE", "Nummern=TRUE"] + twelve, rng, "\r\n")
    yield "long_value", encode(["[SETTINGS]", "Berteff=" + "x" * 3000, "Titel1=" + "y" * 2047 + "Z"], rng, "\r\n")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--seed", type=int, default=20260)
    p.add_argument("--count", type=int, default=300)
    p.add_argument("--jpegs", required=True)
    p.add_argument("program_dir")
    p.add_argument("out_dir")
    a = p.parse_args()
    fill_program_dir(a.program_dir, a.jpegs)
    os.makedirs(a.out_dir, exist_ok=True)
    rng = random.Random(a.seed)
    pics = picture_paths(os.path.abspath(a.program_dir))
    manifest = []

    def put(name, data):
        with open(os.path.join(a.out_dir, name + ".brv"), "wb") as f:
            f.write(data)
        ext = rng.choices(["-", "http://cdn.example.com/bilder/", "http://cdn.example.com/bilder"], [6, 1, 1])[0]
        manifest.append("%s\t%s\n" % (name, ext))

    for name, data in special_templates(rng, pics):
        put(name, data)
    for i in range(a.count):
        put("t%03d" % i, make_template(rng, pics, i))
    with open(os.path.join(a.out_dir, "manifest.txt"), "w") as f:
        f.writelines(manifest)


if __name__ == "__main__":
    main()
