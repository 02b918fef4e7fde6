#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need; skips what is present.
set -euo pipefail
PKGS=(build-essential cmake pkg-config
      qt6-base-dev libgl-dev
      libfreetype-dev libfontconfig-dev libuemf-dev zlib1g-dev
      libcurl4-openssl-dev libssl-dev python3-pyftpdlib python3-openssl openssl
      nlohmann-json3-dev libcli11-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      qt6-translations-l10n fonts-liberation fonts-dejavu-core hp2xx imagemagick xvfb xdotool librsvg2-bin poppler-utils
      python3-ezdxf)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
