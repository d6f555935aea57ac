#!/usr/bin/env python3
"""Python's email package building the same message as BM_MailFromPage in
mail_build_bench.cpp: read the page, the text version and the pictures the page
names, give each picture a Content-ID, and write

  multipart/alternative (text/plain, multipart/related (text/html, pictures))

with Subject, Date and X-Unsent, CR LF line ends, to an .eml file.

  mail_build_bench.py FIXTURE_DIR [SECONDS]

FIXTURE_DIR is the folder mail_build_bench leaves behind with
BREVORA_MAIL_BENCH_DIR set. Prints the mean time per message in milliseconds
(wall and CPU) as JSON.
"""
import email.policy
import email.utils
import json
import os
import re
import sys
import time
from email.message import EmailMessage

SRC = re.compile(rb'(<img\b[^>]*?\bsrc\s*=\s*)(["\'])(.*?)\2', re.IGNORECASE | re.DOTALL)
TYPES = {b"\xff\xd8\xff": ("image", "jpeg"), b"\x89PNG": ("image", "png"), b"GIF8": ("image", "gif")}


def picture_type(data):
    for signature, kind in TYPES.items():
        if data.startswith(signature):
            return kind
    return None


def build(folder, subject, output):
    temp = os.path.join(folder, "temp")
    page = open(os.path.join(temp, "preview1.html"), "rb").read()
    text = open(os.path.join(temp, "preview1.txt"), "rb").read()
    text = "".join(line + "\r\n" for line in text.decode("cp1252").splitlines()[1:])

    pictures = {}  # file name -> (cid, bytes, type)

    def embed(match):
        name = match.group(3).strip()
        path = os.path.join(temp, name.decode("cp1252"))
        if name not in pictures:
            if not os.path.isfile(path):
                return match.group(0)
            data = open(path, "rb").read()
            kind = picture_type(data)
            if kind is None:
                return match.group(0)
            pictures[name] = (email.utils.make_msgid(domain="brevora")[1:-1], data, kind)
        return match.group(1) + match.group(2) + b"cid:" + pictures[name][0].encode() + match.group(2)

    html = SRC.sub(embed, page).decode("cp1252")

    message = EmailMessage(policy=email.policy.SMTP)
    message["Subject"] = subject
    message["Date"] = email.utils.formatdate(localtime=True)
    message["X-Unsent"] = "1"
    message.set_content(text, subtype="plain", charset="utf-8", cte="quoted-printable")
    message.add_alternative(html, subtype="html", charset="windows-1252", cte="quoted-printable")
    html_part = message.get_payload()[1]
    for name, (cid, data, (maintype, subtype)) in pictures.items():
        html_part.add_related(data, maintype, subtype, cid="<" + cid + ">", disposition="inline",
                              filename=name.decode("cp1252"))
    with open(output, "wb") as f:
        f.write(message.as_bytes())


def main():
    folder = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 3.0
    subject = "Neuigkeiten aus der R\xf6sterei"
    output = os.path.join(folder, "bench-python.eml")
    build(folder, subject, output)  # warm-up
    count = 0
    start = time.perf_counter()
    cpu_start = time.process_time()
    while time.perf_counter() - start < seconds or count < 3:
        build(folder, subject, output)
        count += 1
    elapsed = time.perf_counter() - start
    cpu = time.process_time() - cpu_start
    print(json.dumps({"name": "python_email_MailFromPage", "iterations": count,
                      "ms_per_message": 1000.0 * elapsed / count,
                      "cpu_ms_per_message": 1000.0 * cpu / count, "eml_bytes": os.path.getsize(output)}))


if __name__ == "__main__":
    main()
