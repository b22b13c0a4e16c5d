#!/usr/bin/env bash
# Start-up to the first painted main window, and peak memory, against three references: a bare
# Qt Widgets window of the same size painted once; that window with one text label (which
# starts the font system, as any window with text must); and a window with the kinds and
# numbers of plain Qt widgets Trevask Dice shows, built with none of its code. Then the time
# from a Roll click to the painted panel for the largest rolls. Runs alternate (bare, label,
# plain, program, bare, ...) so that a busy machine weighs on all alike; medians of wall time,
# CPU time and peak memory, each taken at the first paint (quitting afterwards is not start-up).
#   bash bench/startup.sh [build-dir] [runs]
# Runs under Xvfb when it is installed (a real X server, on a free display), else offscreen,
# and with a session bus of its own where none is set: without one every run would pay for
# Qt starting a dbus-launch child.
set -euo pipefail
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
build="${1:-build}"
runs="${2:-30}"
probe="$build/bench/startup_probe"
[[ -x "$probe" ]] || { echo "build $probe first" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
    source "$(dirname "${BASH_SOURCE[0]}")/../tools/xvfb.sh"
    start_xvfb
elif [[ -z "${DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
fi

samples=$(mktemp)
stored=$(mktemp -d)  # the program again, with a full history file of earlier evenings
trap 'rm -rf "$samples" "$stored"; [[ -n "${xvfb_pid:-}" ]] && kill $xvfb_pid' EXIT
"$probe" make-history "$stored"

one_run() {  # appends "mode wall_us cpu_us peak_kib"
    local mode=$1
    TREVASK_LAUNCH_US=${EPOCHREALTIME/[.,]/} "$probe" "$mode" "$stored" 2>/dev/null |
        awk -v m="$mode" '$1 == "first-paint" { print m, $2, $3, $4 }' >>"$samples"
}

modes=(bare bare-label plain-widgets program stored)
for mode in "${modes[@]}"; do "$probe" "$mode" "$stored" >/dev/null 2>&1; done  # warm the caches
for ((i = 0; i < runs; i++)); do
    for mode in "${modes[@]}"; do one_run "$mode"; done
done

median() {  # mode column
    awk -v m="$1" -v c="$2" '$1 == m { print $c }' "$samples" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'
}
declare -A wall cpu peak
for mode in "${modes[@]}"; do
    wall[$mode]=$(median "$mode" 2) cpu[$mode]=$(median "$mode" 3) peak[$mode]=$(median "$mode" 4)
done
echo "median of $runs interleaved runs, at the first paint: wall time, CPU time, peak memory"
row() {  # caption mode
    awk -v c="$1" -v w="${wall[$2]}" -v u="${cpu[$2]}" -v k="${peak[$2]}" \
        'BEGIN { printf "  %-26s %7.1f ms  %7.1f ms CPU  %6d KiB\n", c, w / 1000, u / 1000, k }'
}
ratio() {  # caption mode base
    awk -v c="$1" -v w="${wall[$2]}" -v u="${cpu[$2]}" -v k="${peak[$2]}" \
        -v bw="${wall[$3]}" -v bu="${cpu[$3]}" -v bk="${peak[$3]}" \
        'BEGIN { printf "  %-26s %7.2f x   %7.2f x       %6.2f x\n", c, w / bw, u / bu, k / bk }'
}
row "bare window" bare
row "bare window with a label" bare-label
row "plain Qt widgets" plain-widgets
row "Trevask Dice" program
row "  with 10,000 stored rolls" stored
ratio "Trevask Dice / bare" program bare
ratio "Trevask Dice / with label" program bare-label
ratio "Trevask Dice / plain" program plain-widgets
ratio "label / bare" bare-label bare
ratio "stored rolls / none" stored program
"$probe" roll 100 2>/dev/null | grep -v '^first-paint'
