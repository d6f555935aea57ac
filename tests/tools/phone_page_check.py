#!/usr/bin/env python3
"""Checks a newsletter page optimised for phones against the table page of the same template.

  phone_page_check.py PHONE_PAGE TABLE_PAGE

The pages are parsed as browsers parse them (html5lib); the phone page may add no parse
error, its head must hold a valid viewport declaration and one style block whose CSS parses
without error (tinycss2) into a media query for screens up to 620 pixels, the page names
its language and every table says role="presentation". Prints what fails; exit status 1.
"""
import sys

import html5lib
import tinycss2

NS = "{http://www.w3.org/1999/xhtml}"


def parse(path):
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"))
    document = parser.parse(data, transport_encoding="windows-1252")
    return document, [code for _position, code, _data in parser.errors]


def main(phone_path, table_path):
    problems = []
    phone, phone_errors = parse(phone_path)
    _table, table_errors = parse(table_path)
    if sorted(phone_errors) != sorted(table_errors):
        extra = [e for e in set(phone_errors) if phone_errors.count(e) > table_errors.count(e)]
        problems.append("parse errors added by the phone layout: %s" % extra)

    if phone.get("lang") not in ("de", "en"):
        problems.append("the page names no language: lang=%r" % phone.get("lang"))
    head = phone.find(NS + "head")
    viewports = [m for m in head.iter(NS + "meta") if m.get("name") == "viewport"]
    if len(viewports) != 1:
        problems.append("%d viewport declarations in the head" % len(viewports))
    else:
        fields = dict(part.strip().split("=", 1) for part in viewports[0].get("content", "").split(","))
        if fields.get("width") != "device-width" or fields.get("initial-scale") != "1":
            problems.append("viewport content %r" % viewports[0].get("content"))
    styles = list(head.iter(NS + "style"))
    if len(styles) != 1 or phone.find(".//" + NS + "body//" + NS + "style") is not None:
        problems.append("the page must have exactly one style block, in its head")
    else:
        rules = tinycss2.parse_stylesheet(styles[0].text or "", skip_comments=True, skip_whitespace=True)
        errors = [r for r in rules if r.type == "error"]
        media = [r for r in rules if r.type == "at-rule" and r.lower_at_keyword == "media"]
        if errors:
            problems.append("CSS errors: %s" % [e.message for e in errors])
        if len(media) != 1 or media[0].content is None or \
                "max-width:620px" not in tinycss2.serialize(media[0].prelude).replace(" ", ""):
            problems.append("no media query for screens up to 620 px")
        else:
            inner = tinycss2.parse_rule_list(media[0].content, skip_comments=True, skip_whitespace=True)
            for rule in inner:
                if rule.type == "error":
                    problems.append("CSS error in the media query: %s" % rule.message)
                elif rule.type == "qualified-rule":
                    for declaration in tinycss2.parse_declaration_list(rule.content, skip_whitespace=True):
                        if declaration.type == "error":
                            problems.append("CSS error in %s: %s" % (tinycss2.serialize(rule.prelude).strip(),
                                                                     declaration.message))
    for table in phone.iter(NS + "table"):
        if table.get("role") != "presentation":
            problems.append("a table without role=presentation: %s" % dict(table.attrib))
            break

    for problem in problems:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
