#!/usr/bin/env bash
# A list send to a mail server on loopback (aiosmtpd, tests/support/smtp_server.py, keeping
# only the recipients): the build time of one personal mail, and whole jobs of 1,000 and
# 10,000 recipients with the memory they took (rss_MB, peak_MB after each).
# Usage: tests/bench/run_send_bench.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-${BREVORA_BUILD_DIR:-$top/build}}
[ $# -gt 0 ] && shift
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT

mkfifo "$work/control"
/usr/bin/python3 "$top/tests/support/smtp_server.py" --out "$work/out" --discard < "$work/control" > "$work/port" &
exec 3> "$work/control"   # the server runs until this closes
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
BREVORA_SEND_BENCH_PORT=$(head -1 "$work/port") "$build/bench/send_list_bench" "$@"
