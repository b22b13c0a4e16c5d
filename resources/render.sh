#!/usr/bin/env bash
# Renders the SVG drawings here to the PNG files the program compiles in (needs qt6-svg-dev).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
cmake -S "$here/../tools/render-pictures" -B "$build" >/dev/null
cmake --build "$build" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/render_pictures" "$here"
ls -l "$here"/*.png
