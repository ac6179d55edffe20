#!/usr/bin/env bash
# Builds the screenshot driver and runs it under a virtual X server: it writes the PNG files of
# docs/screenshots. Installs Xvfb (apt-get, as root or through sudo) when it is missing.
# MORNVALE_JOBS sets the build's parallel jobs (all cores by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
if ! command -v xvfb-run >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends xvfb xauth
fi
if [ ! -f "$root/build/release/build.ninja" ]; then
  cmake --preset release -S "$root" >/dev/null
fi
cmake --build "$root/build/release" -j "${MORNVALE_JOBS:-$(nproc)}" --target mornvale_screenshots
mkdir -p "$root/docs/screenshots"
xvfb-run -a -s "-screen 0 1400x1000x24" \
  "$root/build/release/tests/mornvale_screenshots" "$root/docs/screenshots"
