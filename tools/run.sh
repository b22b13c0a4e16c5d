#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREVASK_BUILD_TESTS=OFF \
    -DTREVASK_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target trevask-dice
exec "$build/ui/trevask-dice"
