#!/usr/bin/env bash
# Start-up to the first painted main window, and peak memory, against a bare Qt Widgets window
# of the same size painted once; then the time from a Roll click to the painted panel for the
# largest rolls. Runs alternate (bare, program, bare, program, ...) so that a busy machine
# weighs on both alike; medians of wall time, CPU time and peak memory.
#   bash bench/startup.sh [build-dir] [runs]
# Runs under Xvfb when it is installed (a real X server, on a free display), else offscreen.
set -euo pipefail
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

stats=$(mktemp)
samples=$(mktemp)
trap 'rm -f "$stats" "$samples"; [[ -n "${xvfb_pid:-}" ]] && kill $xvfb_pid' EXIT

one_run() {  # appends "mode wall_us cpu_us peak_kib"
    local mode=$1 start end
    start=$(date +%s%N)
    /usr/bin/time -f "%U %S %M" -o "$stats" "$probe" "$mode" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r user sys kib <"$stats"
    awk -v m="$mode" -v w=$(( (end - start) / 1000 )) -v u="$user" -v s="$sys" -v k="$kib" \
        'BEGIN { printf "%s %d %d %d\n", m, w, (u + s) * 1e6, k }' >>"$samples"
}

for mode in bare program; do "$probe" "$mode" >/dev/null 2>&1; done  # warm the caches once
for ((i = 0; i < runs; i++)); do
    one_run bare
    one_run program
done

median() {  # mode column
    awk -v m="$1" -v c="$2" '$1 == m { print $c }' "$samples" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }'
}
read -r bw bc bk <<<"$(median bare 2) $(median bare 3) $(median bare 4)"
read -r pw pc pk <<<"$(median program 2) $(median program 3) $(median program 4)"
echo "median of $runs interleaved runs: wall time, CPU time, peak memory"
awk -v bw="$bw" -v bc="$bc" -v bk="$bk" -v pw="$pw" -v pc="$pc" -v pk="$pk" 'BEGIN {
    printf "  bare window    %7.1f ms  %7.1f ms CPU  %6d KiB\n", bw / 1000, bc / 1000, bk
    printf "  Trevask Dice   %7.1f ms  %7.1f ms CPU  %6d KiB\n", pw / 1000, pc / 1000, pk
    printf "  ratio          %7.2f x   %7.2f x       %6.2f x\n", pw / bw, pc / bc, pk / bk
}'
"$probe" roll 100 2>/dev/null
