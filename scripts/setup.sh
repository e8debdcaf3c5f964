#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev libgif-dev libzip-dev libusb-dev
  libzbar-dev libzint-dev
  libasound2-dev
  qt6-base-dev libfreetype-dev libfontconfig-dev fonts-liberation
  poppler-utils
  libcups2-dev cups-daemon cups-client
  qt6-translations-l10n shared-mime-info
  desktop-file-utils xdg-utils libfile-mimeinfo-perl libxml2-utils man-db
  libx11-dev libxtst-dev xvfb openbox fluxbox x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installeren: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
