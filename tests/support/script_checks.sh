# Sourced by the command-line tests: fail counts a failure; run checks a command's exit status
# (its output in $scratch/stdout and $scratch/stderr); said checks that stderr holds a text.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() {  # expected-status description command...
  local expected=$1 what=$2
  shift 2
  timeout 60 "$@" >"$scratch/stdout" 2>"$scratch/stderr"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    fail "$what: exit status $status, expected $expected"
    sed 's/^/  stderr: /' "$scratch/stderr"
  fi
}
said() {  # text description: stderr must hold text
  grep -qi -- "$1" "$scratch/stderr" || fail "$2: no message with \"$1\" ($(head -c 300 "$scratch/stderr"))"
}
