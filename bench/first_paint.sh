#!/usr/bin/env bash
# Instructions to the first paint, counted by callgrind (exact, so a busy machine does not
# blur them): Trevask Dice against a window of the same kinds and numbers of plain Qt widgets
# (bench/startup_probe's "plain-widgets"). Counts run from the start of the process to the
# moment the window has been painted once; medians of the runs.
#   bash bench/first_paint.sh [build-dir] [runs]
# Runs under Xvfb when it is installed, else offscreen, and with a session bus of its own.
set -euo pipefail
build="${1:-build}"
runs="${2:-3}"
probe="$(cd "$build" && pwd)/bench/startup_probe"
[[ -x "$probe" ]] || { echo "build $probe first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
    source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb.sh"
    start_xvfb
elif [[ -z "${DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
fi
out=$(mktemp -d)
trap 'rm -rf "$out"; [[ -n "${xvfb_pid:-}" ]] && kill $xvfb_pid' EXIT

count() {  # mode run: the instructions up to the first paint, when it reads the clock
    valgrind --tool=callgrind --dump-before=getrusage --callgrind-out-file="$out/$1.$2" \
        "$probe" "$1" >/dev/null 2>&1
    awk '/^totals:/ { print $2 }' "$out/$1.$2.1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A counts
for mode in plain-widgets program; do counts[$mode]=""; done
for ((i = 0; i < runs; i++)); do
    for mode in plain-widgets program; do counts[$mode]+="$(count "$mode" "$i") "; done
done
plain=$(tr ' ' '\n' <<<"${counts[plain-widgets]}" | grep . | median)
program=$(tr ' ' '\n' <<<"${counts[program]}" | grep . | median)
awk -v p="$plain" -v t="$program" -v n="$runs" 'BEGIN {
    printf "instructions to the first paint, median of %d runs\n", n
    printf "  plain Qt widgets  %6.2f M\n  Trevask Dice      %6.2f M\n  ratio             %6.4f x\n",
        p / 1e6, t / 1e6, t / p }'
