#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

build="${TREVASK_BUILD_DIR:-$root/build-test}"
# The configuration is the preset "test" in CMakePresets.json.
(cd "$root" && cmake --preset test -B "$build" "$@")
cmake --build "$build" --parallel "$(nproc)"
# Window tests run without a display.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
