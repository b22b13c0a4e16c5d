#!/usr/bin/env bash
# Start-up to the first painted main window, and peak memory, against a bare Qt Widgets window;
# then the time from a Roll click to the painted panel for 999 free-roll dice.
#   bash bench/startup.sh [build-dir] [runs]
# Runs under Xvfb when it is installed (a real X server), else on the offscreen platform.
set -euo pipefail
build="${1:-build}"
runs="${2:-30}"
probe="$build/bench/startup_probe"
[[ -x "$probe" ]] || { echo "build $probe first" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]] && command -v Xvfb >/dev/null; then
    Xvfb :87 -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb' EXIT
    export DISPLAY=:87
    sleep 1
elif [[ -z "${DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
fi

measure() {  # prints "median_ms median_peak_rss_kib"
    local mode=$1 times=() rss=() stats
    stats=$(mktemp)
    "$probe" "$mode" >/dev/null 2>&1  # warm the caches once
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$stats" "$probe" "$mode" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000 )))
        rss+=("$(tail -1 "$stats")")
    done
    rm -f "$stats"
    local t r
    t=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
    r=$(printf '%s\n' "${rss[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
    echo "$((t / 1000)).$(printf '%03d' $((t % 1000))) $r"
}

read -r bare_ms bare_kib < <(measure bare)
read -r label_ms label_kib < <(measure bare-label)
read -r prog_ms prog_kib < <(measure program)
echo "median of $runs runs: start to first paint, peak memory"
echo "  bare window           ${bare_ms} ms  ${bare_kib} KiB"
echo "  bare window + label   ${label_ms} ms  ${label_kib} KiB"
echo "  Trevask Dice          ${prog_ms} ms  ${prog_kib} KiB"
awk -v p="$prog_ms" -v b="$bare_ms" -v l="$label_ms" -v pk="$prog_kib" -v bk="$bare_kib" \
    -v lk="$label_kib" 'BEGIN {
        printf "  against bare window:         time %.2f x, memory %.2f x\n", p / b, pk / bk
        printf "  against bare window + label: time %.2f x, memory %.2f x\n", p / l, pk / lk
    }'
"$probe" roll 200 2>/dev/null
