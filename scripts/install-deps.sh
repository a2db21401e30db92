#!/usr/bin/env bash
# Installs the Debian packages that building and testing Morvane need.
# Idempotent: when every package is already present it does nothing and
# never touches the network.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkgconf
  qt6-base-dev qt6-charts-dev qt6-translations-l10n libqt6opengl6-dev libxkbcommon-dev
  libqt6sql6-sqlite libqt6sql6-psql
  libzint-dev libzip-dev zipcmp zipmerge ziptool libsodium-dev
  libxlsxwriter-dev
  fonts-noto-core fonts-hosny-amiri fonts-liberation2 poppler-utils
  python3-openpyxl
)

# The throwaway database server the tests start needs initdb and pg_ctl.
# A server already installed is kept as it is (naming its package here
# would upgrade it); only a machine without one gets the packages.
if ! command -v initdb >/dev/null 2>&1 && ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  packages+=(postgresql)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q "${missing[@]}"
