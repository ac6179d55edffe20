#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs; with --test also those only the tests need.
# Does nothing when all are present. curl: the launcher fetches the version history and the
# installer with it.
set -euo pipefail
packages=(cmake ninja-build g++ ccache python3 qt6-base-dev qt6-base-dev-tools libgl-dev
          libxlsxwriter-dev fonts-dejavu-core curl ca-certificates)
# The workbook tests read workbooks with openpyxl and have LibreOffice recalculate them; the
# drawing tests read the DXF back with ezdxf; the launcher's tests make a certificate authority
# with openssl for their loopback HTTPS server.
test_packages=(python3-openpyxl python3-ezdxf libreoffice-calc-nogui openssl)
if [ "${1:-}" = "--test" ]; then
  packages+=("${test_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
