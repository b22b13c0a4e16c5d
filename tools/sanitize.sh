#!/usr/bin/env bash
# Builds the tests with address and undefined-behaviour sanitizers and runs them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

build="${TREVASK_SANITIZE_DIR:-$root/build-sanitize}"
(cd "$root" && cmake --preset sanitize -B "$build")
cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
