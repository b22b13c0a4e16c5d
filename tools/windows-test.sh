#!/usr/bin/env bash
# Cross-builds the program, the core tests and the window tests for Windows with mingw-w64
# against Qt for Windows (tools/windows-qt.sh builds it the first time), and runs every test
# under Wine, the window tests with the offscreen platform. Exits non-zero on any failure; the
# last line counts both kinds of tests.
#   bash tools/windows-test.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/windows-packages.txt"
qt="$(bash "$root/tools/windows-qt.sh" | tail -1)"

build="${TREVASK_WINDOWS_DIR:-$root/build-windows}"
cmake --preset windows -S "$root" -B "$build" -DTREVASK_WINDOWS_QT="$qt" -DTREVASK_WERROR=ON \
    >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log" >&2
    exit 1
}
rm -f "$build.configure.log"
cmake --build "$build" --parallel "$(nproc)"

source "$root/tools/windows-wine.sh"
wine_prefix "${TREVASK_WINEPREFIX:-$build/wineprefix}"
wine_paths "$qt"

tests="$build/tests"
failed=0
passed=0
skipped=0
logs="$build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# GoogleTest: the counts from its summary, and every skip with the reason it gave.
status=0
"$WINE" "$tests/core_tests.exe" --gtest_color=no 2>&1 | tr -d '\r' >"$logs/core_tests.log" ||
    status=$?
count() { grep -oE "^\[  $1 *\] [0-9]+ test" "$logs/core_tests.log" | grep -oE '[0-9]+' || echo 0; }
core_passed=$(count PASSED)
core_skipped=$(count SKIPPED)
core_failed=$(count FAILED)
awk '/^.*: Skipped$/ { getline reason; next_reason = reason }
     /^\[  SKIPPED \] [A-Za-z_]+\.[A-Za-z_]+ \(/ { print "skipped " $4 ": " next_reason }' \
    "$logs/core_tests.log"
if [[ $status -ne 0 || -z "$core_passed" ]]; then
    echo "core_tests FAILED (exit $status):" >&2
    grep -E '^\[  FAILED  \]|Failure|error' "$logs/core_tests.log" | head -40 >&2
    failed=$((failed + ${core_failed:-1}))
fi
passed=$((passed + core_passed))
skipped=$((skipped + core_skipped))
grep -E '^\[.*(kills|torn|missing)' "$logs/core_tests.log" || true

# Qt Test: one program per window; "Totals:" has its counts, "SKIP" lines the reasons. Wine
# leaves QT_* variables of the Linux side out, so QT_QPA_PLATFORM=offscreen is set in the
# prefix's own environment; Qt Test writes its report into a file under Wine.
"$WINE" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f >/dev/null 2>&1
# The offscreen platform on Windows finds fonts only in one folder: there go the ones the
# Linux tests find through fontconfig.
fonts="$build/test-fonts"
rm -rf "$fonts"
mkdir -p "$fonts"
ln -s /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf "$fonts/"
"$WINE" reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(windows_path "$fonts")" /f \
    >/dev/null 2>&1
cp /usr/share/qt6/translations/qtbase_de.qm "$tests/ui/"
for program in "$tests"/ui/tst_*.exe; do
    name="$(basename "$program" .exe)"
    status=0
    "$WINE" "$program" -o "$logs/$name.txt,txt" >"$logs/$name.out" 2>&1 ||
        status=$?
    tr -d '\r' <"$logs/$name.txt" >"$logs/$name.log" 2>/dev/null || true
    totals="$(grep -E '^Totals: ' "$logs/$name.log" | tail -1 || true)"
    if [[ -z "$totals" ]]; then
        echo "$name did not finish (exit $status):" >&2
        tail -n 30 "$logs/$name.log" "$logs/$name.out" >&2 || true
        failed=$((failed + 1))
        continue
    fi
    read -r p f s <<<"$(sed -E 's/^Totals: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped.*/\1 \2 \3/' <<<"$totals")"
    passed=$((passed + p))
    skipped=$((skipped + s))
    failed=$((failed + f))
    sed -nE 's/^SKIP   : ([^(]*\([^)]*\)) (.*)/skipped \1: \2/p' "$logs/$name.log"
    if [[ $f -ne 0 || $status -ne 0 ]]; then
        echo "$name FAILED (exit $status):" >&2
        grep -E -A3 '^FAIL!' "$logs/$name.log" | head -40 >&2
        [[ $f -eq 0 ]] && failed=$((failed + 1))
    fi
done

echo "windows: ${passed} passed, ${failed} failed, ${skipped} skipped"
[[ $failed -eq 0 ]]
