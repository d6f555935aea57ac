#!/usr/bin/env bash
# Checks the .msg and .eml files that the mail library writes with independent readers:
# msgconvert (Debian libemail-outlook-message-perl), olefile (Debian python3-olefile, for the
# system Python), Python's email package and, when NODE_PATH holds it, the npm package
# @kenjiuno/msgreader.
#   msg_peers.sh BIN_DIR SHARED_TESTDATA   (BIN_DIR holds msg_peer_writer)
set -euo pipefail
bin=${1:?usage: msg_peers.sh BIN_DIR SHARED_TESTDATA}
shared=${2:?usage: msg_peers.sh BIN_DIR SHARED_TESTDATA}
here=$(cd "$(dirname "$0")" && pwd)
exec /usr/bin/python3 "$here/msg_peer_check.py" "$bin/msg_peer_writer" "$here/../data" "$shared"
