#!/usr/bin/env python3
"""Independent model of what `brevora-export html|text|rss` must write.

Written from the documented behaviour of the template reader, the block
loader and the three generators, without looking at the C++ code, so that
the two can be checked against each other byte for byte.

All text is handled as Windows-1252 bytes held in Python `str` objects
decoded as Latin-1 (one character per byte, chr(b) == byte b), so that
every byte survives unchanged and is written back with the same value.

Command line (used by tests/tools/export_oracle.sh):
  brevora_oracle.py expect --program-dir DIR --date TEXT --now "Y-M-D H:M:S"
        [--external URL] TEMPLATE OUTDIR
      writes OUTDIR/expected.html, expected.txt, expected.xml,
      expected.pics (one "name<TAB>source path" per copied picture)
      and expected.rc (the exit status).
  brevora_oracle.py expect ... --manifest FILE TEMPLATE_DIR OUTDIR
      the same for every template named in FILE (name TAB external address
      or "-"), into OUTDIR/<name>/.
  brevora_oracle.py compare --manifest FILE TEMPLATE_DIR EXPECTED_DIR ACTUAL_DIR
      compares what brevora-export wrote (ACTUAL_DIR/<name>/page/page.html
      with its pictures, text.txt, feed.xml, <format>.rc) with the expected
      files and prints the first differing lines of each mismatch.
  brevora_oracle.py diff EXPECTED ACTUAL
      prints the first differing lines of two files.
  brevora_oracle.py render --program-dir DIR --date TEXT --now "Y-M-D H:M:S"
        [--external URL] html|text|rss TEMPLATE OUTPUT
      writes one format the way brevora-export does (pictures copied beside
      an html OUTPUT); used by the benchmark to compare speeds.
"""

import datetime
import html.entities
import os
import re
import time
import sys

CRLF = "\r\n"


# ---------------------------------------------------------------- text basics

def trim(s):
    """Removes leading and trailing characters 00..20."""
    a, b = 0, len(s)
    while a < b and ord(s[a]) <= 0x20:
        a += 1
    while b > a and ord(s[b - 1]) <= 0x20:
        b -= 1
    return s[a:b]


def _build_upper_table():
    table = {}
    for c in range(ord("a"), ord("z") + 1):
        table[c] = c - 0x20
    for c in range(0xE0, 0xFF):
        if c != 0xF7:
            table[c] = c - 0x20
    table[0x9A] = 0x8A  # s caron
    table[0x9C] = 0x8C  # oe ligature
    table[0x9E] = 0x8E  # z caron
    table[0xFF] = 0x9F  # y diaeresis
    return table


_UPPER_1252 = _build_upper_table()
_LOWER_ASCII = {c: c + 0x20 for c in range(ord("A"), ord("Z") + 1)}
_UPPER_ASCII = {c: c - 0x20 for c in range(ord("a"), ord("z") + 1)}


def upper1252(s):
    return s.translate(_UPPER_1252)


def upper_ascii(s):
    return s.translate(_UPPER_ASCII)


def lower_ascii(s):
    return s.translate(_LOWER_ASCII)


def split_lines(text):
    """Lines ending in CR LF, CR or LF; a final line break adds no empty line."""
    if text == "":
        return []
    lines = re.split(r"\r\n|\r|\n", text)
    if text.endswith("\r") or text.endswith("\n"):
        lines.pop()
    return lines


def join_lines(lines):
    return "".join(line + CRLF for line in lines)


def replace_all_ignore_case(text, old, new):
    """Left-to-right, non-overlapping replacement, matching on the upper-cased texts."""
    search = upper1252(text)
    patt = upper1252(old)
    out = []
    pos = 0
    while True:
        found = search.find(patt, pos)
        if found < 0:
            out.append(text[pos:])
            return "".join(out)
        out.append(text[pos:found])
        out.append(new)
        pos = found + len(old)


# ---------------------------------------------------------------- conversions

_CONVERT_ROWS = [
    ("\xC3\x9C", "\xDC"),
    ("\xC3\xBC", "\xFC"),
    ("\xC3\x84", "\xC4"),
    ("\xC3\xA4", "\xE4"),
    ("\xC3\x96", "\xD6"),
    ("\xC3\xB6", "\xF6"),
    ("\xC3\x9F", "\xDF"),
    ("\x80", "&euro;"),
    ("\x84", "&bdquo;"),
    ("\x93", "&ldquo;"),
    ("\xBB", "&raquo;"),
    ("\xAB", "&laquo;"),
]


def convert_string(s):
    if s == "":
        return s
    for old, new in _CONVERT_ROWS:
        s = replace_all_ignore_case(s, old, new)
    return s


def _build_entity_table():
    table = {}
    for code in range(0xA1, 0x100):
        if code in (0xAC, 0xAD, 0xB4, 0xB6):
            continue
        table[chr(code)] = "&" + html.entities.codepoint2name[code] + ";"
    table["\x80"] = "&euro;"
    table["\x89"] = "&permil;"
    table["\x95"] = "&bull;"
    table["\x99"] = "&trade;"
    table['"'] = "&quot;"
    table["<"] = "&lt;"
    table[">"] = "&gt;"
    return table


_ENTITY_TABLE = _build_entity_table()


def encode_entities(s):
    return "".join(_ENTITY_TABLE.get(c, c) for c in s)


def _build_decode_table():
    table = {"&quot;": '"', "&#34;": '"', "&amp;": "&", "&#38;": "&",
             "&lt;": "<", "&#60;": "<", "&gt;": ">", "&#62;": ">",
             "&nbsp;": " ", "&#160;": " "}
    for code in range(161, 256):
        name = html.entities.codepoint2name[code]
        if code == 0xA6:
            name = "brkbar"
        elif code == 0xAF:
            name = "hibar"
        table["&" + name + ";"] = chr(code)
        table["&#%d;" % code] = chr(code)
    # The current names of the broken bar and the macron are read too.
    table["&brvbar;"] = "\xA6"
    table["&macr;"] = "\xAF"
    # Entities of the Windows-1252 signs: by name and by Unicode code point.
    for name, byte in (("euro", 0x80), ("sbquo", 0x82), ("bdquo", 0x84),
                       ("hellip", 0x85), ("permil", 0x89), ("lsquo", 0x91),
                       ("rsquo", 0x92), ("ldquo", 0x93), ("rdquo", 0x94),
                       ("bull", 0x95), ("ndash", 0x96), ("mdash", 0x97),
                       ("trade", 0x99)):
        table["&" + name + ";"] = chr(byte)
        table["&#%d;" % ord(bytes([byte]).decode("cp1252"))] = chr(byte)
    return table


_DECODE_TABLE = _build_decode_table()


def entity_to_char(seq):
    return _DECODE_TABLE.get(seq, " ")


_LINE_ENDING_TAGS = re.compile(r"br|/p|/div|/li|/tr|/h[1-6]", re.IGNORECASE)


def ends_a_line(tag):
    """tag: what stands between "<" and ">"."""
    m = re.match(r"/?[A-Za-z0-9]*", tag)
    name, rest = m.group(0), tag[m.end():]
    if rest and rest[0] != "/" and ord(rest[0]) > 0x20:
        return False
    return _LINE_ENDING_TAGS.fullmatch(name) is not None


def greater_sign_later_on_line(text, i):
    """Whether a ">" follows position i before the line ends."""
    for c in text[i:]:
        if c == ">":
            return True
        if c in "\r\n":
            return False
    return False


def html_to_text(text):
    out = []
    inside = False
    opened_at = None  # index after the "<" that opened the markup
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        i += 1
        if not inside:
            if c == "{":
                inside = True
            elif c == "<" and greater_sign_later_on_line(text, i):
                inside = True
                opened_at = i
        last = c
        if not inside and c == "&":
            seq = "&"
            appended = 0
            while appended < 8 and i < n:
                seq += text[i]
                i += 1
                appended += 1
                if seq[-1] == ";":
                    break
            if seq[-1] == ";" and appended > 0:
                out.append(entity_to_char(seq))
            else:
                out.append(seq)
            last = seq[-1]
        elif not inside:
            out.append(c)
        if inside and last in ">}":
            if last == ">" and opened_at is not None and ends_a_line(text[opened_at:i - 1]):
                out.append(CRLF)
            inside = False
            opened_at = None
    return "".join(out)


def clean_link(s):
    for c in ('"', "{", "}", "\xB0", "\xB2", "\xB3", "*", "\x80", "'"):
        s = s.replace(c, "")
    return trim(s)


def check_3d(s):
    return s.replace("=", "=3D")


def normalize_html_link(link):
    t = trim(link)
    if "@" in t:
        return t if "mailto:" in lower_ascii(t) else "mailto:" + t
    if "\\\\" in t:
        return t
    up = upper_ascii(t)
    if "HTTP://" not in up and "HTTPS://" not in up and "MAILTO:" not in up:
        return "http://" + t
    return t


def normalize_text_link(t):
    up = upper_ascii(t)
    if "@" in t and "HTTP" not in up:
        if "mailto:" in lower_ascii(t):
            return check_3d(t)
        return "mailto:" + check_3d(t)
    if "\\\\" in t:
        return t
    if "HTTP://" not in up and "HTTPS://" not in up and "MAILTO:" not in up:
        return "http://" + check_3d(t)
    if "Subject" in t:
        return t
    return check_3d(t)


# ---------------------------------------------------------------- paths

def file_name_part(path):
    cut = max(path.rfind("/"), path.rfind("\\"))
    return path[cut + 1:]


def os_path(path):
    """A template path as the file system sees it: "\\" is a separator too."""
    return path.replace("\\", "/").encode("latin-1")


def path_exists(path):
    return path != "" and os.path.exists(os_path(path))


def user_images_folder():
    """The user's picture folder: the XDG data home + "KorvaneKG/Brevora/Images/"."""
    data_home = os.environ.get("XDG_DATA_HOME") or os.path.expanduser("~") + "/.local/share"
    return data_home.rstrip("/") + "/KorvaneKG/Brevora/Images/"


def is_file(path):
    return path != "" and os.path.isfile(os_path(path))


def locate_picture(reference, program_dir):
    """Where a picture a template names lies: as given ("$STARTPATH$" the program folder, a
    relative path counted from it), else by its file name in the program's Images folder and
    then in the user's; found nowhere, the reference with "$STARTPATH$" replaced."""
    given = reference.replace("$STARTPATH$", program_dir, 1)
    if trim(given) == "":
        return given
    local = given.replace("\\", "/")
    named = local if local.startswith("/") else program_dir + local
    if is_file(named):
        return named
    name = file_name_part(local)
    if name == "":
        return given
    for folder in (program_dir + "Images/", user_images_folder()):
        if is_file(folder + name):
            return folder + name
    return given


_SIGNATURES = (b"\xFF\xD8\xFF", b"\x89PNG\r\n\x1a\n", b"GIF87a", b"GIF89a")


def is_copyable_picture(path):
    if path == "":
        return False
    p = os_path(path)
    if not os.path.isfile(p) or os.path.islink(p):
        return False
    with open(p, "rb") as f:
        head = f.read(8)
    return any(head.startswith(sig) for sig in _SIGNATURES)


# ---------------------------------------------------------------- template

DEFAULTS = [
    ("Berteff", ""), ("KopfLogo", None), ("LogoAlign", ""), ("Titel1", ""),
    ("Titel2", ""), ("DateText", ""), ("SeperatorNews", None),
    ("SeperatorAlign", ""), ("SeperatorImpressum", None),
    ("ImpressumAlign", ""), ("ImpressumText", ""), ("ImpressumZusatz", ""),
    ("ImpressumMailTo", ""), ("ImpressumURL", ""), ("TextColor", ""),
    ("LinkColor", ""), ("BKGColor", "#000000"), ("Font", "Arial"),
    ("UnsubscribeLink", ""), ("UnsubscribeText", ""), ("Uebersicht", "FALSE"),
    ("Anchor", "FALSE"), ("Anchortext", "nach oben"), ("Anchoralign", "right"),
    ("Nummern", "TRUE"), ("UebersichtText", "TOPICS:"),
    ("Bordercolor", "#000000"), ("Bordesize", "1"), ("Border", "FALSE"),
    ("DateOn", "TRUE"), ("HeadSeperator", "FALSE"),
]

_PICTURE_DEFAULTS = {"KopfLogo": "NEW1.jpg", "SeperatorNews": "NEW2.jpg",
                     "SeperatorImpressum": "NEW3.jpg"}


def ini_value(raw):
    v = raw.strip(" \t")
    if len(v) >= 2 and v[0] == v[-1] and v[0] in "\"'":
        v = v[1:-1]
    return v[:2047]


def read_ini_section(lines, section):
    """Keys of one section (names case-blind, first occurrence wins)."""
    values = {}
    inside = False
    wanted = section.upper()
    for line in lines:
        stripped = line.strip(" \t")
        if stripped.startswith("["):
            end = stripped.find("]")
            if end > 0:
                inside = stripped[1:end].strip(" \t").upper() == wanted
                continue
        if not inside or "=" not in line:
            continue
        key, raw = line.split("=", 1)
        key = key.strip(" \t").upper()
        if key and key not in values:
            values[key] = ini_value(raw)
    return values


def read_settings(lines, program_dir):
    images_dir = program_dir + "Images/"
    found = read_ini_section(lines, "SETTINGS")
    s = {}
    for key, default in DEFAULTS:
        if key.upper() in found:
            s[key] = found[key.upper()]
        elif key in _PICTURE_DEFAULTS:
            s[key] = images_dir + _PICTURE_DEFAULTS[key]
        else:
            s[key] = default
    for key in ("KopfLogo", "SeperatorNews", "SeperatorImpressum"):
        value = s[key]
        if key != "KopfLogo" and trim(value) == "":
            continue
        value = locate_picture(value, program_dir)
        if not is_file(value):
            value = images_dir + file_name_part(value)
        s[key] = value
    if s["Bordercolor"] == "":
        s["Bordercolor"] = "#000000"
    return s


_HEADER = re.compile(r"\[BLOCK[0-9]{3}\]")


def load_blocks(lines):
    """Block files (lists of lines), captions and whether the load was partial."""
    headers = [i for i, line in enumerate(lines) if _HEADER.fullmatch(trim(line))]
    partial = len(headers) > 999
    files, captions = [], []
    for k, index in enumerate(headers[:999], start=1):
        # Every header's section starts on the line after that header itself,
        # so a header written twice gives each of its blocks its own lines.
        section = lines[index + 1:index + 8]
        if len(section) < 5:
            partial = True
            break
        if trim(section[4]) not in ("left", "right"):
            keep = section[:5]
        elif len(section) < 6:
            partial = True
            break
        elif trim(section[5]) in ("left", "right"):
            if len(section) < 7:
                partial = True
                break
            keep = section[:5] + [section[6]]
        else:
            keep = section[:6]
        files.append(keep)
        captions.append("Meldung%d:  %s" % (k, trim(section[0])))
    return files, captions, partial


def read_block_for_output(block_lines, program_dir):
    b = {"Headline": "", "PictureFile": "", "LinkText": "", "LinkUrl": "",
         "right": False, "TextHtml": ""}
    ln = block_lines
    if len(ln) < 1:
        return b
    b["Headline"] = trim(ln[0])
    if len(ln) < 2:
        return b
    b["PictureFile"] = locate_picture(trim(ln[1]), program_dir)
    if len(ln) < 3:
        return b
    b["LinkText"] = trim(ln[2])
    if len(ln) < 4:
        return b
    b["LinkUrl"] = trim(ln[3])
    if len(ln) < 5:
        return b  # ends before the side line: left side
    side = trim(ln[4])
    if side in ("left", "right"):
        b["right"] = side == "right"
        if len(ln) >= 6:
            b["TextHtml"] = convert_string(trim(ln[5]))
    else:
        b["TextHtml"] = convert_string(side)
    return b


class Document:
    def __init__(self, data, program_dir):
        if not program_dir.endswith("/"):
            program_dir += "/"
        self.program_dir = program_dir
        lines = split_lines(data.decode("latin-1"))
        self.settings = read_settings(lines, program_dir)
        files, self.captions, self.partial = load_blocks(lines)
        self.blocks = [read_block_for_output(f, program_dir) for f in files]

    def flag(self, key):
        return self.settings[key] == "TRUE"


# ---------------------------------------------------------------- html page

class Pictures:
    """Copies beside the page: target name -> source path. Each distinct path (with "\\"
    read as "/") gets its own name in page order; a taken name (letter case ignored)
    becomes stem-2.ext, stem-3.ext, ... the first free one."""

    def __init__(self, external, base_url):
        self.external = external
        self.base_url = base_url
        self.copied = {}
        self.names = {}
        self.taken = set()

    def name_of(self, path):
        key = path.replace("\\", "/")
        if key in self.names:
            return self.names[key]
        name = file_name_part(key)
        if name == "":
            return ""
        if upper1252(name) in self.taken:
            dot = name.rfind(".")
            stem, ext = (name[:dot], name[dot:]) if dot > 0 else (name, "")
            n = 2
            while upper1252("%s-%d%s" % (stem, n, ext)) in self.taken:
                n += 1
            name = "%s-%d%s" % (stem, n, ext)
        self.taken.add(upper1252(name))
        self.names[key] = name
        return name

    def use(self, path):
        name = self.name_of(path)
        if name != "" and is_copyable_picture(path):
            self.copied[name] = path
        return self.base_url + name if self.external else name


def build_overview(doc):
    s = doc.settings
    text = '<a name="top"></a>\r' if doc.flag("Anchor") else ""
    n = 0
    for k, caption in enumerate(doc.captions, start=1):
        number = "%02d" % (n + 1) if n + 1 < 10 else str(n + 1)
        c = trim(caption)
        p = c.find(" ") + 1
        h = c[p + 1:]
        prefix = number + ": " if doc.flag("Nummern") else ""
        if "MELDUNG" in upper1252(h) and "eldung" not in h:
            continue
        text += ('\r<a href="#meldung%d"><font face=%s color="%s" size=2><b>%s%s'
                 '</b></font></a><br>' % (k, s["Font"], s["LinkColor"], prefix, h))
        n += 1
    return text


def build_html(doc, date_text, external_url=None):
    s = doc.settings
    C = convert_string
    font, tc, lc, bkg = s["Font"], s["TextColor"], s["LinkColor"], s["BKGColor"]
    pics = Pictures(external_url is not None, external_url or "")
    out = []
    w = out.append
    w('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">')
    w("<HTML><HEAD><TITLE>%s</TITLE>" % s["Berteff"])
    w('<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=iso-8859-1">')
    w("")
    w("</HEAD>")
    w('<BODY aLink="%s" bgColor="%s" link="%s" vLink="%s">' % (lc, bkg, lc, lc))
    w('<center><table border="0" cellPadding="0" cellSpacing="0" width="100%%" bgColor="%s">' % bkg)
    w("<tr>")
    w('<td align="center">')
    w("")
    border = doc.flag("Border")
    if border:
        w('<table border="0" cellPadding="0" cellSpacing="%s" width="600" bgColor="%s">'
          '<tr valign="top"><td>' % (s["Bordesize"], s["Bordercolor"]))
        w('<table border="0" cellPadding="5" cellSpacing="0" width="600" bgColor="%s">' % bkg)
    else:
        w('<table border="0" cellPadding="0" cellSpacing="0" width="600" bgColor="%s">' % bkg)
    table600 = '<table border="0" cellPadding="0" cellSpacing="0" width="600">'
    out.extend(["", "<tr>", "<td>", table600])
    logo = pics.use(s["KopfLogo"])
    w('<tr><td><div ALIGN="%s"><a name="top">' % lower_ascii(s["LogoAlign"]))
    w('<img border="0" alt="" src="%s">' % logo)
    w("</a></div></td></tr>")
    out.extend(["</table>", "</td>", "</tr>", "", "<tr>", "<td>", table600, "<tr>"])
    fontline = '<font face="%s" color="%s" size="2">' % (font, tc)
    w('<td class="Textgross" vAlign="top"><P><b>')
    w(fontline)
    w(C(s["Titel1"]))
    w('</font></b></P><P><font face="%s" color="%s" size="2"><b>' % (font, tc))
    w(C(s["Titel2"]))
    w("</b></font></P></td>")
    if doc.flag("DateOn"):
        w('<td align="right" class="text" vAlign="top">')
        w(fontline)
        w(trim(C(s["DateText"])))
        w("</font>")
        w(fontline)
        w(C(date_text))
        w("</font></td>")
    w("</tr>")
    w("</table>")
    sep = s["SeperatorNews"]
    has_sep = trim(sep) != ""
    head_sep = doc.flag("HeadSeperator")
    overview = doc.flag("Uebersicht")
    sep_align = upper_ascii(s["SeperatorAlign"])
    if overview:
        if has_sep and head_sep:
            ref = pics.use(sep)
            w('<div align="%s">' % sep_align)
            w('<br><img alt="" border="0" src="%s"></div><br>' % ref)
        else:
            w("<br>")
        if trim(s["UebersichtText"]) != "":
            w('%s<b>%s</b><br>' % (fontline, encode_entities(s["UebersichtText"])))
        w(C(build_overview(doc)))
    w("</td>")
    w("</tr>")
    for i, b in enumerate(doc.blocks, start=1):
        out.extend(["", "<tr>", "<td>"])
        if overview:
            w('<a name="meldung%d"></a>' % i)
        if has_sep:
            if i > 1 or head_sep:
                ref = pics.use(sep)
                w("<tr><td>")
                w('<div ALIGN="%s">' % sep_align)
                w('<br><img alt="" border="0" src="%s"></div><br>' % ref)
            else:
                w("</td></tr><tr><td><br>")
        else:
            w("<br><br>")
        w('<table border="0" cellPadding="0" cellSpacing="10" width="600">')
        w("<tr>")
        body = replace_all_ignore_case(b["TextHtml"], '><font color="#0000ff"><u>', "><u>")
        body = replace_all_ignore_case(body, "</u></font></a>", "</u></a>")
        blocklink = normalize_html_link(clean_link(b["LinkUrl"]))

        def text_cell(form):
            if form == "N":
                w('<td class=textgross colSpan="2" vAlign="top"><b>' + fontline)
            else:
                w('<td class="textgross" colSpan="2" vAlign="top"><b>' + fontline)
            w(C(b["Headline"]))
            w("</font></b><br>" + fontline)
            w(C(body))
            w("</font><br>")
            if b["LinkText"] != "" and b["LinkUrl"] != "":
                linkfont = '<font face="%s" color="%s" size="2">' % (font, lc)
                if form == "R":
                    w('<A href="')
                    w(blocklink)
                    w('" target="_blank"><b>' + linkfont)
                    w(C(b["LinkText"]))
                    w("</font></b></a>")
                else:
                    w('<A href="%s" target="_blank"><b>%s%s</font></b></a>'
                      % (blocklink, linkfont, C(b["LinkText"])))
            w("</td>")

        if b["PictureFile"] != "":
            if b["right"]:
                text_cell("R")
            ref = pics.use(b["PictureFile"])
            if b["LinkUrl"] != "":
                w('<td class="text" vAlign="top"><A href="')
                w(blocklink)
                w('" target="_blank"><img border="0" src="%s" alt="%s">' % (ref, C(b["Headline"])))
                w("</a></td>")
            else:
                w('<td class="text" vAlign="top"><img alt="%s" border="0" ' % C(b["Headline"]))
                w('src="%s' % ref)
                w('"></td>')
            if not b["right"]:
                text_cell("L")
        else:
            text_cell("N")
        w("</tr>")
        w("</table>")
        if doc.flag("Anchor"):
            w("<table width=600 border=0 cellspacing=0 cellpadding=0><tr><td class=textgross "
              "colSpan=3 vAlign=top><b><font face='%s' color='%s' size=2><div align=%s>"
              '<a href="#top">%s</a></tr></td></table>'
              % (font, tc, s["Anchoralign"], s["Anchortext"]))
        w("</td></tr>")
    out.extend(["", "<tr>", "<td>", "<br>",
                '<div ALIGN="%s">' % upper_ascii(s["ImpressumAlign"])])
    if trim(s["SeperatorImpressum"]) != "":
        ref = pics.use(s["SeperatorImpressum"])
        w('<img alt="" border="0" ')
        w('src="%s">' % ref)
        w("</div><br><br>")
    w(table600)
    w("<tr>")
    linkfont = '<font face="%s" color="%s" size="2">' % (font, lc)
    mail = C(s["ImpressumMailTo"])
    if trim(s["UnsubscribeText"]) != "" and trim(s["UnsubscribeLink"]) != "":
        w('<td class="text">%s%s' % (fontline, C(s["ImpressumText"])))
        if trim(s["ImpressumZusatz"]) != "":
            w("<br>" + C(s["ImpressumZusatz"]))
        w('</font><br><br><A href="mailto:%s">' % mail)
        w(linkfont)
        w(mail)
        w('</font></a><br><A href="%s">' % normalize_html_link(s["ImpressumURL"]))
        w("%s%s</font></a><br><br>" % (linkfont, C(s["ImpressumURL"])))
        w('<A href="%s">' % normalize_html_link(s["UnsubscribeLink"]))
        w("%s%s</font></a></td>" % (linkfont, C(s["UnsubscribeText"])))
    else:
        w("<td class=text>" + fontline)
        w(s["ImpressumText"])
        if trim(s["ImpressumZusatz"]) != "":
            w("<br>" + s["ImpressumZusatz"])
        w('</font><br><br><A href="mailto:%s">' % mail)
        w("%s%s</font></a><br>" % (linkfont, mail))
        w('<A href="%s">' % normalize_html_link(s["ImpressumURL"]))
        w("%s%s</font></a></td>" % (linkfont, C(s["ImpressumURL"])))
    if border:
        w("</td></tr></table>")
    out.extend(["</tr>", "</table>", "</td>", "</tr>", "</table></center>", "",
                "</BODY>", "</HTML>"])
    return join_lines(out).encode("latin-1"), pics.copied


# ---------------------------------------------------------------- text export

def build_text_version(doc, date_text):
    s = doc.settings
    C = convert_string
    sepline = " "
    lines = [sepline, C(s["Titel1"]), C(s["Titel2"])]
    if doc.flag("DateOn"):
        lines.append(trim(s["DateText"]) + " " + date_text)
    for b in doc.blocks:
        lines += [sepline, C(b["Headline"]), sepline, C(b["TextHtml"]), sepline]
        if b["LinkUrl"] != "":
            lines += [C(b["LinkText"]), normalize_text_link(C(b["LinkUrl"])), sepline]
    lines += [sepline, "Impressum:", sepline, C(s["ImpressumText"])]
    if trim(s["ImpressumZusatz"]) != "":
        lines.append(C(s["ImpressumZusatz"]))
    lines += [C(s["ImpressumMailTo"]), C(s["ImpressumURL"])]
    return html_to_text(join_lines(lines))


def build_text_export(doc, date_text):
    lines = split_lines(build_text_version(doc, date_text))
    del lines[1]
    return join_lines(lines).encode("latin-1")


# ---------------------------------------------------------------- rss feed

_DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
           "Nov", "Dec"]


def rfc822_date(now):
    """The date with the offset from UTC that the local zone (TZ) has at that time."""
    stamp = time.mktime((now.year, now.month, now.day, now.hour, now.minute, now.second, 0, 0, -1))
    offset = time.localtime(stamp).tm_gmtoff
    minutes = abs(offset) // 60
    return "%s, %d %s %04d %02d:%02d:%02d %s%02d%02d" % (
        _DAYS[now.weekday()], now.day, _MONTHS[now.month - 1], now.year,
        now.hour, now.minute, now.second, "-" if offset < 0 else "+", minutes // 60, minutes % 60)


_UNUSED_1252 = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def feed_text(s):
    """Windows-1252 text (read as latin-1) as the feed's characters: unused bytes and
    control characters XML cannot hold become "?"."""
    out = []
    for ch in s:
        b = ord(ch)
        if (b < 0x20 and ch not in "\t\r\n") or b in _UNUSED_1252:
            out.append("?")
        else:
            out.append(bytes([b]).decode("cp1252"))
    return "".join(out)


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def build_rss(doc, now):
    s = {key: feed_text(value) if isinstance(value, str) else value for key, value in doc.settings.items()}
    date = rfc822_date(now)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<rss version="2.0">', "  <channel>",
           "  <title>%s</title>" % xml_escape(s["Berteff"]),
           "  <link>%s</link>" % xml_escape(feed_text(normalize_text_link(doc.settings["ImpressumURL"]))),
           "  <description>%s</description>" % xml_escape(s["Titel1"] + " " + s["Titel2"]),
           "  <language>de-de</language>",
           "  <copyright>%s</copyright>" % xml_escape(s["ImpressumURL"]),
           "  <pubDate>%s</pubDate>" % date]
    for b in doc.blocks:
        out.append("    <item>")
        out.append("        <title>%s</title>" % xml_escape(feed_text(b["Headline"])))
        body = feed_text(trim(b["TextHtml"])).replace("]]>", "]]]]><![CDATA[>")
        out.append("        <description><![CDATA[%s]]></description>" % body)
        if trim(b["LinkUrl"]) != "":
            u = xml_escape(feed_text(normalize_text_link(b["LinkUrl"])))
            out.append("        <link>%s</link>" % u)
            out.append('        <guid isPermaLink="true">%s</guid>' % u)
        out.append("        <pubDate>%s</pubDate>" % date)
        out.append("    </item>")
    out += ["</channel>", "</rss>"]
    return join_lines(out).encode("utf-8")


# ---------------------------------------------------------------- command line

def write_expected(template, outdir, program_dir, date, now, external):
    with open(template, "rb") as f:
        data = f.read()
    doc = Document(data, program_dir)
    date_text = os.fsencode(date).decode("latin-1")
    if external is not None:
        external = os.fsencode(external).decode("latin-1")
    now = datetime.datetime.strptime(now, "%Y-%m-%d %H:%M:%S")
    page, copied = build_html(doc, date_text, external)
    os.makedirs(outdir, exist_ok=True)
    results = {
        "expected.html": page,
        "expected.txt": build_text_export(doc, date_text),
        "expected.xml": build_rss(doc, now),
        "expected.pics": "".join("%s\t%s\n" % (name, os_path(src).decode("latin-1"))
                                 for name, src in sorted(copied.items())).encode("latin-1"),
        "expected.rc": b"3\n" if doc.partial else b"0\n",
    }
    for name, content in results.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(content)


def expect(args):
    import argparse
    p = argparse.ArgumentParser(prog="brevora_oracle.py expect")
    p.add_argument("--program-dir", required=True)
    p.add_argument("--date", required=True)
    p.add_argument("--now", required=True)
    p.add_argument("--external")
    p.add_argument("--manifest", help="TEMPLATE names one folder of templates; "
                   "OUTDIR gets one sub-folder per manifest line")
    p.add_argument("template")
    p.add_argument("outdir")
    a = p.parse_args(args)
    if a.manifest is None:
        write_expected(a.template, a.outdir, a.program_dir, a.date, a.now, a.external)
        return
    with open(a.manifest) as f:
        for line in f:
            name, ext = line.rstrip("\n").split("\t")
            write_expected(os.path.join(a.template, name + ".brv"), os.path.join(a.outdir, name),
                           a.program_dir, a.date, a.now, None if ext == "-" else ext)


def render(args):
    import argparse
    import shutil
    p = argparse.ArgumentParser(prog="brevora_oracle.py render")
    p.add_argument("--program-dir", required=True)
    p.add_argument("--date", required=True)
    p.add_argument("--now", required=True)
    p.add_argument("--external")
    p.add_argument("format", choices=("html", "text", "rss"))
    p.add_argument("template")
    p.add_argument("output")
    a = p.parse_args(args)
    with open(a.template, "rb") as f:
        doc = Document(f.read(), a.program_dir)
    date_text = os.fsencode(a.date).decode("latin-1")
    external = None if a.external is None else os.fsencode(a.external).decode("latin-1")
    if a.format == "html":
        content, copied = build_html(doc, date_text, external)
        folder = os.path.dirname(os.path.abspath(a.output))
        for name, src in copied.items():
            shutil.copyfile(os_path(src), os.path.join(os.fsencode(folder), name.encode("latin-1")))
    elif a.format == "text":
        content = build_text_export(doc, date_text)
    else:
        content = build_rss(doc, datetime.datetime.strptime(a.now, "%Y-%m-%d %H:%M:%S"))
    with open(a.output, "wb") as f:
        f.write(content)
    return 3 if doc.partial else 0


def show(line):
    return repr(line.decode("latin-1"))[1:-1]


def diff_text(exp, act, limit=3):
    """The first differing lines (repr form, so CR and odd bytes show)."""
    if act is None:
        return "    output missing"
    el = exp.split(b"\n")
    al = act.split(b"\n")
    shown = []
    for i in range(max(len(el), len(al))):
        e = el[i] if i < len(el) else None
        g = al[i] if i < len(al) else None
        if e == g:
            continue
        shown.append("    line %d\n      expected: %s\n      actual:   %s" % (
            i + 1, "<end of file>" if e is None else show(e),
            "<end of file>" if g is None else show(g)))
        if len(shown) >= limit:
            break
    return "\n".join(shown)


def diff(expected_path, actual_path):
    print(diff_text(read_bytes(expected_path) or b"", read_bytes(actual_path)))


_OUTPUTS = (("html", "expected.html", "page/page.html"),
            ("text", "expected.txt", "text.txt"),
            ("rss", "expected.xml", "feed.xml"))


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def compare_template(name, ext, templates, expected, actual):
    """Mismatch reports of one template's three exports and copied pictures."""
    exp_dir = os.path.join(expected, name)
    act_dir = os.path.join(actual, name)
    where = "template %s, external %s" % (os.path.join(templates, name + ".brv"), ext)
    reports = []
    want_rc = read_bytes(os.path.join(exp_dir, "expected.rc")).strip()
    for fmt, exp_name, act_name in _OUTPUTS:
        rc = (read_bytes(os.path.join(act_dir, fmt + ".rc")) or b"?").strip()
        if rc != want_rc:
            err = (read_bytes(os.path.join(act_dir, fmt + ".stderr")) or b"")[:300]
            reports.append("%s exit status %s, expected %s (%s)"
                           % (fmt, rc.decode(), want_rc.decode(), err.decode("latin-1").strip()))
        exp = read_bytes(os.path.join(exp_dir, exp_name))
        got = read_bytes(os.path.join(act_dir, act_name))
        if exp != got:
            reports.append("%s output differs (%s)\n%s" % (fmt, where, diff_text(exp, got)))
    page_dir = os.path.join(act_dir, "page")
    want = {}
    for line in read_bytes(os.path.join(exp_dir, "expected.pics")).decode("latin-1").splitlines():
        pic, src = line.split("\t")
        want[pic] = src
    got = sorted(n for n in os.listdir(page_dir) if n != "page.html") if os.path.isdir(page_dir) else []
    if sorted(want) != got:
        reports.append("copied pictures: expected %s, actual %s (%s)" % (sorted(want), got, where))
    else:
        for pic, src in want.items():
            if read_bytes(os.path.join(page_dir, pic)) != read_bytes(src.encode("latin-1")):
                reports.append("picture %s is not a copy of %s" % (pic, src))
    return reports


def compare(args):
    import argparse
    p = argparse.ArgumentParser(prog="brevora_oracle.py compare")
    p.add_argument("--manifest", required=True)
    p.add_argument("templates")
    p.add_argument("expected")
    p.add_argument("actual")
    a = p.parse_args(args)
    total = bad = 0
    with open(a.manifest) as f:
        for line in f:
            name, ext = line.rstrip("\n").split("\t")
            total += 1
            reports = compare_template(name, ext, a.templates, a.expected, a.actual)
            if reports:
                bad += 1
                for r in reports:
                    print("MISMATCH %s: %s" % (name, r))
    print("%d templates checked, %d with mismatches" % (total, bad))
    return 1 if bad else 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "expect":
        expect(argv[2:])
        return 0
    if len(argv) >= 2 and argv[1] == "compare":
        return compare(argv[2:])
    if len(argv) >= 2 and argv[1] == "render":
        return render(argv[2:])
    if len(argv) == 4 and argv[1] == "diff":
        diff(argv[2], argv[3])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
