#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in build/sanitize and runs them all (the fuzz corpus replay too). Any report of a
# sanitizer fails its test. tools/lsan.supp holds the leaks inside Qt and the system libraries, so
# that only the program's own are reported.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --test
if [ ! -f "$root/build/sanitize/build.ninja" ]; then
  cmake --preset sanitize -S "$root" >/dev/null
fi
cmake --build "$root/build/sanitize" -j "$(nproc)"
cd "$root/build/sanitize"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
