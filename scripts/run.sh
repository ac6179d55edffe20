#!/usr/bin/env bash
# Installs what is missing, builds and starts Mornvale through its launcher, as a user starts it
# (an argument, a project's path, goes on to the program).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/build/release/bin/launcher" "$@"
