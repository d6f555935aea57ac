#!/bin/sh
# Runs the keyring test ($1) against a real Secret Service: a private D-Bus session with
# gnome-keyring-daemon, whose login keyring is made and unlocked with a test password in a
# home folder of its own, so that neither the user's keyring nor their files are touched.
set -eu
test_program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.cache" "$home/.config" "$home/.local/share" "$home/run"
chmod 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
  XDG_RUNTIME_DIR="$home/run"
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- sh -c 'printf %s brevora-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null &&
  exec "$0"' "$test_program"
