#!/usr/bin/env bash
# Cross-compiles the core libraries and their tests for Windows with mingw-w64, GoogleTest
# built from Debian's source, and runs the tests under Wine. Exits non-zero on any failure.
#   bash tools/windows-test.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/windows-packages.txt"

build="${TREVASK_WINDOWS_DIR:-$root/build-windows}"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVASK_WERROR=ON -DTREVASK_BUILD_UI=OFF \
    -DTREVASK_BUILD_BENCH=OFF -DTREVASK_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build" --parallel "$(nproc)" --target core_tests lock_holder

# The program's version resource and icon compile for Windows too (the program itself needs
# Qt for Windows, which Debian does not have).
rc="$build/trevask-dice.rc"
version="$(sed -n 's/^project(TrevaskDice VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
IFS=. read -r major minor patch <<<"$version"
sed -e "s|@TREVASK_ICO@|$root/resources/icon.ico|" -e "s/@PROJECT_VERSION_MAJOR@/$major/g" \
    -e "s/@PROJECT_VERSION_MINOR@/$minor/g" -e "s/@PROJECT_VERSION_PATCH@/$patch/g" \
    -e "s/@PROJECT_VERSION@/$version/g" "$root/packaging/windows/trevask-dice.rc.in" >"$rc"
x86_64-w64-mingw32-windres "$rc" -O coff -o "$build/trevask-dice.res.o"
echo "windows: version resource and icon of $version compile"

# A Wine prefix of its own, made once; Wine's own chatter is left out.
export WINEPREFIX="${TREVASK_WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || wine="$(command -v wine64)"
"$wine" wineboot --init >/dev/null 2>&1 || true
log="$build/core_tests.log"
status=0
"$wine" "$build/tests/core_tests.exe" --gtest_brief=1 >"$log" 2>&1 || status=$?
grep -E '^\[  (FAILED|PASSED|SKIPPED) ' "$log" || true
if [[ $status -ne 0 ]]; then
    echo "Windows tests FAILED (exit $status):" >&2
    tail -60 "$log" >&2
    exit 1
fi
passed=$(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$')
skipped=$(grep -oE '^\[  SKIPPED \] [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
echo "windows: ${passed} passed, 0 failed, ${skipped:-0} skipped"

