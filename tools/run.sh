#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

build="$root/build"
(cd "$root" && cmake --preset run -B "$build")
cmake --build "$build" --parallel "$(nproc)" --target trevask-dice
exec "$build/ui/trevask-dice"
