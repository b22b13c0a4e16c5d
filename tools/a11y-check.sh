#!/usr/bin/env bash
# Checks the program as a screen reader meets it, over a private D-Bus session and AT-SPI bus
# on its own Xvfb display (tools/a11y-check.py says what it asserts).
#   bash tools/a11y-check.sh [PROGRAM]        default: build-test/ui/trevask-dice
# TREVASK_DISPLAYS="FIRST LAST" picks the displays Xvfb may take.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$root/build-test/ui/trevask-dice}")"

source "$root/tools/xvfb.sh"
# shellcheck disable=SC2086
start_xvfb ${TREVASK_DISPLAYS:-}
eval "$(dbus-launch --sh-syntax)"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
cleanup() { kill "$bus_pid" "$DBUS_SESSION_BUS_PID" "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
# The bus answers once it has registered itself.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
/usr/bin/python3 "$root/tools/a11y-check.py" "$program"
