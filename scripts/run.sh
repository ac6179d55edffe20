#!/usr/bin/env bash
# Installs what is missing, builds and starts Mornvale (arguments go to the program).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/build/release/MainApplication/Mornvale" "$@"
