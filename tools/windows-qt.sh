#!/usr/bin/env bash
# Builds Qt for Windows (mingw-w64) once, from Debian's own qt6-base source, into a cache folder
# outside the checkout, and prints that folder on its last line. A finished build is reused.
#   bash tools/windows-qt.sh
# The folder is ${TREVASK_WINDOWS_QT:-$HOME/.cache/trevask-dice/qt-<version>-mingw}. It only
# appears, by one rename, once the build is installed in full; a cut-off build leaves at most a
# work folder beside it that the next run removes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/windows-packages.txt"

# The Windows Qt matches the host Qt whose moc, rcc and uic it uses.
version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
cache="$HOME/.cache/trevask-dice"
dest="${TREVASK_WINDOWS_QT:-$cache/qt-$version-mingw}"
parent="$(dirname "$dest")"
mkdir -p "$parent"

if [[ -f "$dest/.complete" ]]; then
    echo "Qt for Windows $version: reusing $dest" >&2
    echo "$dest"
    exit 0
fi

# One build at a time per folder; a second caller waits and then reuses the first one's work.
exec 9>"$dest.lock"
flock 9
if [[ -f "$dest/.complete" ]]; then
    echo "Qt for Windows $version: reusing $dest" >&2
    echo "$dest"
    exit 0
fi
rm -rf "$dest" "$dest".work.*
work="$dest.work.$$"
mkdir -p "$work"
jobs="${TREVASK_WINDOWS_QT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
echo "Qt for Windows $version: building into $dest with $jobs jobs (first time only)" >&2

# The source comes from the machine's own Debian entries, read as deb-src, through an apt
# configuration of our own, so the machine's lists stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for entries in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$entries" ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$entries" >"$apt_dir/sources.list.d/$(basename "$entries")"
done
if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
else
    : >"$apt_dir/sources.list"
fi
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
apt-get "${apt_options[@]}" -q update >&2
(cd "$work" && apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$version" >&2)
(cd "$work" && dpkg-source --no-check -x qt6-base_*.dsc src >&2)

# Only what the program and its tests use: Core, Gui, Widgets, Test and the Windows, offscreen
# and style plugins. The third-party libraries come from the source tree. The Debian source
# leaves out the Wintab header, hence no tablet events.
off=(sql network opengl dbus printsupport concurrent xml vulkan tabletevent
    system_zlib system_png system_jpeg system_pcre2 system_harfbuzz system_freetype
    system_doubleconversion)
features=()
for feature in "${off[@]}"; do features+=("-DFEATURE_$feature=OFF"); done
start=$(date +%s)
cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64-qt.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/install" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DINPUT_opengl=no "${features[@]}" >"$work/configure.log" 2>&1 || {
    tail -40 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    tail -40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1
echo "$version built in $(($(date +%s) - start)) s" >"$work/install/.complete"

mv -T "$work/install" "$dest"
rm -rf "$work"
echo "Qt for Windows $version: ready in $dest" >&2
echo "$dest"
