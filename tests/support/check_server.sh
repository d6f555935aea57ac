# Sourced by the command-line tests: starts the check's web server on loopback, sets $base to
# its address and a trap that stops it and removes $scratch at exit. Needs $data and $scratch.
mkfifo "$scratch/server-in"
python3 "$data/../support/check_http_server.py" <"$scratch/server-in" >"$scratch/port" &
server=$!
exec 3>"$scratch/server-in"
trap 'exec 3>&-; kill $server 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(head -1 "$scratch/port")"
