#!/usr/bin/env python3
"""Side-by-side speed and memory of the exports of one large newsletter.

  export_compare.py BIN_DIR [--runs N] [--folder DIR]

Writes a 999-block template (about 400 KB), then times, for html, text and
rss: `cp` of the output file, the Python reference (tests/oracle), and
brevora-export; each the median of N runs, with the peak memory (maximum
resident set) of the process. Prints one table; nothing here is a test.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ORACLE = os.path.join(HERE, "..", "oracle", "brevora_oracle.py")
DATE = "05.03.2012"
NOW = "2012-03-05 09:07:03"


def big_template(program_dir):
    """A newsletter of 999 blocks as the desktop program writes it."""
    lines = ["[SETTINGS]",
             "Berteff=Neuigkeiten im M\xe4rz", "KopfLogo=$STARTPATH$Images\\NEW1.jpg",
             "LogoAlign=center", "Titel1=Liebe $ANREDE $NAME,",
             "Titel2=hier sind unsere Neuigkeiten \x84frisch\x93 f\xfcr Sie.",
             "DateText=Ausgabe vom", "SeperatorNews=$STARTPATH$Images\\NEW2.jpg",
             "SeperatorAlign=center", "SeperatorImpressum=$STARTPATH$Images\\NEW3.jpg",
             "ImpressumAlign=left", "ImpressumText=Firma GmbH, Hauptstra\xdfe 1, 12345 Stadt",
             "ImpressumZusatz=HRB 12345", "ImpressumMailTo=info@firma.example",
             "ImpressumURL=www.firma.example", "TextColor=#000000", "LinkColor=#0000FF",
             "BKGColor=#FFFFFF", "Font=Arial", "UnsubscribeLink=www.firma.example/abmelden",
             "UnsubscribeText=Abmelden", "Uebersicht=TRUE", "Anchor=TRUE",
             "Anchortext=nach oben", "Anchoralign=right", "Nummern=TRUE",
             "UebersichtText=THEMEN:", "Bordercolor=#000000", "Bordesize=1",
             "Border=TRUE", "DateOn=TRUE", "HeadSeperator=TRUE"]
    for n in range(1, 1000):
        text = ("<p>Meldung %d: Unser Angebot f\xfcr <b>M\xe4rz</b> &ndash; jetzt nur 11,90 \x80 "
                "statt 14,90 &euro;. \x84Gr\xf6\xdfer, schneller, besser\x93, sagen unsere Kunden.</p>"
                "<p>Mehr dazu auf unserer <a href=\"http://www.firma.example/%d\"><font color=\"#0000ff\">"
                "<u>Seite</u></font></a>.<br>Mit freundlichen Gr\xfc\xdfen</p>" % (n, n))
        lines += [" ", "[BLOCK%03d]" % n, "Neuigkeit Nummer %d" % n, "", "Weiterlesen",
                  "www.firma.example/artikel?id=%d" % n, "left" if n % 2 else "right", text]
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def run(argv):
    """Wall time (s) and peak resident memory (KB) of one process. posix_spawn starts it
    without a copy of this interpreter, so the peak is the program's own."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, null.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 2, 3):
        sys.exit("failed with status %d: %s" % (code, " ".join(argv)))
    return elapsed, usage.ru_maxrss


def measure(argv, runs):
    results = [run(argv) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("bin_dir")
    p.add_argument("--runs", type=int, default=15)
    p.add_argument("--folder", help="where the files go (default: a new temporary folder)")
    a = p.parse_args()
    export = os.path.join(a.bin_dir, "brevora-export")
    work = tempfile.mkdtemp(prefix="brevora-export-bench-", dir=a.folder)
    try:
        program = os.path.join(work, "program")
        os.makedirs(os.path.join(program, "Images"))
        for name in ("NEW1.jpg", "NEW2.jpg", "NEW3.jpg"):
            shutil.copyfile(os.path.join(a.bin_dir, "Images", name), os.path.join(program, "Images", name))
        template = os.path.join(work, "big.brv")
        with open(template, "wb") as f:
            f.write(big_template(program))
        template_size = os.path.getsize(template)
        common = ["--date", DATE, "--now", NOW, "--program-dir", program]
        _, idle_rss = measure([export], 3)  # the binary alone: usage message, nothing loaded
        print("template: 999 blocks, %d bytes; folder %s; median of %d runs"
              % (template_size, work, a.runs))
        print("brevora-export doing nothing (usage message): peak %d KB" % idle_rss)
        header = "%-5s %9s | %9s %7s | %9s %7s | %9s %7s %9s | %6s %8s"
        print(header % ("", "output", "cp ms", "KB", "python ms", "KB", "export ms", "KB",
                        "+KB", "x cp", "x faster"))
        for fmt, name in (("html", "page/news.html"), ("text", "news.txt"), ("rss", "news.xml")):
            out = os.path.join(work, "out-" + fmt, name)
            ref = os.path.join(work, "ref-" + fmt, name)
            os.makedirs(os.path.dirname(out))
            os.makedirs(os.path.dirname(ref))
            t_export, m_export = measure([export] + common + [fmt, template, out], a.runs)
            t_python, m_python = measure([sys.executable, ORACLE, "render"] + common + [fmt, template, ref],
                                         max(3, a.runs // 5))
            with open(out, "rb") as f1, open(ref, "rb") as f2:
                same = f1.read() == f2.read()
            t_cp, m_cp = measure(["cp", out, out + ".copy"], a.runs)
            size = os.path.getsize(out)
            added = m_export - idle_rss
            print(header % (fmt, size, "%.2f" % (t_cp * 1000), m_cp, "%.1f" % (t_python * 1000), m_python,
                            "%.2f" % (t_export * 1000), m_export, added,
                            "%.1f" % (t_export / t_cp), "%.0f" % (t_python / t_export)))
            print("      3 x (template + output) = %d KB; export adds %d KB to its idle peak; "
                  "output equals the reference: %s"
                  % (3 * (template_size + size) // 1024, added, "yes" if same else "NO"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
