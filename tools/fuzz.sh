#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers on) and
# runs each for a bounded time over a copy of its seed corpus.
#   bash tools/fuzz.sh [seconds per target, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$root/tools/install-deps.sh" "$root/tools/ci-packages.txt"

build="${TREVASK_FUZZ_DIR:-$root/build-fuzz}"
(cd "$root" && cmake --preset fuzz -B "$build")
cmake --build "$build" --parallel "$(nproc)"

status=0
# The targets are whatever the build made; their list lives in tests/fuzz/CMakeLists.txt.
for program in "$build"/tests/fuzz/fuzz_*; do
    [[ -x "$program" && -f "$program" ]] || continue
    target="${program##*/fuzz_}"
    work="$(mktemp -d)"
    cp "$root/tests/fuzz/corpus/$target/"* "$work/"
    log="$build/fuzz_$target.log"
    if (cd "$build" && "$program" -max_total_time="$seconds" -max_len=4096 \
            -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crash-$target-" \
            "$work" >"$log" 2>&1); then
        runs=$(grep -oE 'Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' || echo "?")
        echo "fuzz_$target: $runs executions in ${seconds} s, no failure"
    else
        echo "fuzz_$target FAILED; the input is under $build/crash-$target-*" >&2
        tail -40 "$log" >&2
        status=1
    fi
    rm -rf "$work"
done
exit $status
