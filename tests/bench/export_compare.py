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


GNU_TIME = "/usr/bin/time"  # reports the peak memory of the program alone (Debian package "time")


def run(argv, scratch, memory=False):
    """Wall time (s), processor time (s, user + system) and, with memory, the peak resident
    memory (KB, None without GNU time) of one process. GNU time is used only for the memory:
    its own start would count in the times."""
    report = os.path.join(scratch, "time.txt")
    if memory and os.path.exists(GNU_TIME):
        argv = [GNU_TIME, "-f", "%M", "-o", report] + argv
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        actions = [(os.POSIX_SPAWN_DUP2, null.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)]
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 2, 3):
        sys.exit("failed with status %d: %s" % (code, " ".join(argv)))
    peak = None
    if os.path.exists(report):
        with open(report) as f:
            peak = int(f.read().split()[-1])
        os.remove(report)
    return elapsed, usage.ru_utime + usage.ru_stime, peak


def measure(argv, runs, scratch):
    """Medians of wall and processor time, the highest peak memory."""
    results = [run(argv, scratch) for _ in range(runs)]
    peaks = [run(argv, scratch, memory=True)[2] for _ in range(2)]
    peaks = [p for p in peaks if p is not None]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            max(peaks) if peaks else None)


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
        _, _, idle = measure([export], 3, work)  # the binary alone: usage message, nothing loaded
        print("template: 999 blocks, %d bytes; folder %s; median of %d runs (Python: %d)"
              % (template_size, work, a.runs, max(3, a.runs // 5)))
        print("brevora-export doing nothing (usage message): peak %s KB" % idle)
        print("times in ms, wall / processor (user + system); memory: peak resident KB")
        header = "%-5s %8s | %15s | %17s | %15s %6s | %9s %9s %9s"
        print(header % ("", "output", "cp", "python reference", "brevora-export", "peak",
                        "x cp", "x python", "added KB"))
        for fmt, name in (("html", "page/news.html"), ("text", "news.txt"), ("rss", "news.xml")):
            out = os.path.join(work, "out-" + fmt, name)
            ref = os.path.join(work, "ref-" + fmt, name)
            os.makedirs(os.path.dirname(out))
            os.makedirs(os.path.dirname(ref))
            w_export, c_export, m_export = measure([export] + common + [fmt, template, out], a.runs, work)
            w_python, c_python, _ = measure([sys.executable, ORACLE, "render"] + common + [fmt, template, ref],
                                            max(3, a.runs // 5), work)
            with open(out, "rb") as f1, open(ref, "rb") as f2:
                same = f1.read() == f2.read()
            w_cp, c_cp, _ = measure(["cp", out, out + ".copy"], a.runs, work)
            size = os.path.getsize(out)
            added = None if m_export is None or idle is None else m_export - idle
            print(header % (fmt, size, "%6.1f / %6.1f" % (w_cp * 1e3, c_cp * 1e3),
                            "%7.0f / %7.0f" % (w_python * 1e3, c_python * 1e3),
                            "%6.1f / %6.1f" % (w_export * 1e3, c_export * 1e3), m_export,
                            "%.1f/%.1f" % (w_export / w_cp, c_export / max(c_cp, 1e-4)),
                            "%.0f/%.0f" % (w_python / w_export, c_python / max(c_export, 1e-4)), added))
            print("      same as the reference: %s; 3 x (template + output) = %d KB"
                  % ("yes" if same else "NO", 3 * (template_size + size) // 1024))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
