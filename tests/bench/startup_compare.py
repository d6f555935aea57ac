#!/usr/bin/env python3
"""Starts brevora and a bare Qt window in turn, ROUNDS times each, and compares the medians.

  startup_compare.py ROUNDS BREVORA BARE_WINDOW

Each program is started with BREVORA_STARTUP_PROBE set and reports, once its main window
has been drawn, "shown <CLOCK_MONOTONIC ns> <VmRSS kB> <Pss kB>"; the launch time is taken
from the same clock just before the start.
"""
import os
import statistics
import subprocess
import sys
import time


def start(program):
    env = dict(os.environ, BREVORA_STARTUP_PROBE="1")
    launched = time.monotonic_ns()
    done = subprocess.run([program], env=env, capture_output=True, text=True, timeout=120)
    for line in done.stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[0] == "shown":
            return (int(fields[1]) - launched) / 1e6, int(fields[2]), int(fields[3])
    raise SystemExit("%s reported nothing (exit %d):\n%s" % (program, done.returncode, done.stderr[-2000:]))


def main():
    rounds, brevora, bare = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    start(brevora), start(bare)  # warm the file cache for both
    samples = {brevora: [], bare: []}
    for _ in range(rounds):
        for program in (bare, brevora):
            samples[program].append(start(program))
    medians = {p: [statistics.median(s[i] for s in samples[p]) for i in range(3)] for p in samples}
    platform = os.environ.get("QT_QPA_PLATFORM") or ("X server " + os.environ.get("DISPLAY", "?"))
    print("Start-up to the main window drawn, median of %d starts each (%s)" % (rounds, platform))
    print("  %-34s %10s %12s %12s" % ("", "ms", "resident kB", "PSS kB"))
    print("  %-34s %10.1f %12d %12d" % ("bare Qt window with seven tabs", *medians[bare]))
    print("  %-34s %10.1f %12d %12d" % ("brevora (default template)", *medians[brevora]))
    b, r = medians[brevora], medians[bare]
    print("  ratio brevora / bare: time %.2fx, resident memory %.2fx, proportional memory %.2fx"
          % (b[0] / r[0], b[1] / r[1], b[2] / r[2]))


main()
