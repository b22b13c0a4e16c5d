#!/usr/bin/env bash
# Runs the program natively on Wayland, under a headless Weston: the program started without an
# X display finds the Wayland one itself, shows its window and keeps running; then the window
# test that rolls by clicks runs on Qt's Wayland platform; a screenshot of the compositor's
# screen goes to build-test/wayland.png. Needs weston and qt6-wayland.
#   bash tools/wayland-check.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-test}"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-check
unset DISPLAY QT_QPA_PLATFORM
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$runtime" "$work"
}
trap cleanup EXIT

# --use-pixman: the headless backend draws nothing otherwise, and the screenshot would hang.
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --idle-time=0 --debug >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S "$runtime/$WAYLAND_DISPLAY" ]] && break; sleep 0.1; done
[[ -S "$runtime/$WAYLAND_DISPLAY" ]] || { cat "$work/weston.log" >&2; exit 1; }

# The program itself, from a copy in a folder of its own (a portable copy keeps its files there).
cp "$build/ui/trevask-dice" "$work/"
WAYLAND_DEBUG=client "$work/trevask-dice" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
for _ in $(seq 100); do
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Trevask Dice")' "$work/program.log" && break
    sleep 0.1
done
grep -q 'xdg_toplevel@[0-9]*\.set_title("Trevask Dice")' "$work/program.log" ||
    { echo "no Wayland window \"Trevask Dice\"" >&2; tail -20 "$work/program.log" >&2; exit 1; }
sleep 1
kill -0 "$program" || { echo "the program ended on Wayland" >&2; exit 1; }
(cd "$work" && timeout 20 weston-screenshooter >/dev/null 2>&1 &&
    mv wayland-screenshot-*.png "$build/wayland.png") || echo "no screenshot taken" >&2

# Rolls on Qt's Wayland platform, through clicks.
QT_QPA_PLATFORM=wayland "$build/tests/ui/tst_platform"
echo "Wayland: the program showed its window under Weston and rolled"
