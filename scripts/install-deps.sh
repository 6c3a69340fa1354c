#!/usr/bin/env bash
# Installs the Debian 12 packages Orvane needs, only those that are missing; quick when all are there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev lld-14
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libzip-dev zlib1g-dev libdeflate-dev libpugixml-dev libsqlite3-dev libjpeg-dev libgif-dev
  mdbtools-dev libfreexl-dev libutf8proc-dev nlohmann-json3-dev libicu-dev libgsf-1-dev
  qt6-svg-dev libemf2svg-dev libwmf-dev libsodium-dev
  poppler-utils imagemagick file
  gdal-bin libxml2-utils
  libgedcom-perl
  fonts-liberation2 fonts-dejavu-core fonts-symbola fonts-urw-base35
  xvfb xauth x11-utils openbox locales
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# A machine's Node.js often brings its own npm; Debian's npm would conflict with it.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

# A locale with a decimal comma, for the tests that files keep their "." under it.
need_locale() { ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; }

if ((${#missing[@]} == 0)) && ! need_locale; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
if need_locale; then
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
