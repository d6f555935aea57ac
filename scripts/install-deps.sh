#!/usr/bin/env bash
# Installs the Debian packages that Brevora builds and tests with. Safe to run again: apt-get
# skips what is already there. Runs as root, or through sudo when that is available.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libjpeg-dev
  libgmime-3.0-dev libgsf-1-dev
  libcurl4-openssl-dev libssl-dev openssl
  libsqlite3-dev libsecret-1-dev python3-aiosmtpd
  gnome-keyring dbus-bin dbus-daemon
  libhunspell-dev hunspell-de-de hunspell-en-us
  qt6-base-dev qt6-webengine-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools xdg-utils
  poppler-utils
  qt6-translations-l10n qt6-svg-dev
  fonts-liberation2 fonts-dejavu-core
  python3 python3-olefile python3-html5lib python3-tinycss2 libemail-outlook-message-perl libemail-address-perl gnupg tzdata
  desktop-file-utils appstream shared-mime-info libglib2.0-bin dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
