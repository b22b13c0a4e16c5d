#!/usr/bin/env bash
# Makes what a Windows player downloads, in dist/:
#   trevask-dice-<version>-win64.zip        the portable program, settings beside it
#   trevask-dice-<version>-win64-setup.exe  the installer (NSIS), settings in %APPDATA%
# Builds the program for Windows first when tools/windows-test.sh has not.
#   bash tools/package-windows.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/windows-packages.txt"
qt="$(bash "$root/tools/windows-qt.sh" | tail -1)"
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"

build="${TREVASK_WINDOWS_DIR:-$root/build-windows}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake --preset windows -S "$root" -B "$build" -DTREVASK_WINDOWS_QT="$qt" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target trevask-dice

version="$(sed -n 's/^project(TrevaskDice VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
name="trevask-dice-$version-win64"
stage_root="$build/package"
stage="$stage_root/$name"
rm -rf "$stage_root"
mkdir -p "$stage/platforms" "$stage/styles" "$root/dist"

# The program, the Qt parts it uses and the compiler's runtime, stripped.
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
cp "$build/ui/trevask-dice.exe" "$stage/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$stage/"
cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
find "$stage" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# Qt's German texts beside the program, where it looks for them on Windows. qt.conf keeps
# Qt to this folder: without it Qt would look for plugins in the folder above.
cp /usr/share/qt6/translations/qtbase_de.qm "$stage/"
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
printf '[Paths]\r\nPrefix = .\r\n' >"$stage/qt.conf"
crlf "$root/LICENSE" "$stage/LICENSE.txt"
crlf /usr/share/common-licenses/LGPL-3 "$stage/Qt-LGPL-3.txt"
crlf /usr/share/common-licenses/GPL-3 "$stage/Qt-GPL-3.txt"
sed "s/@QT_VERSION@/$qt_version/g" "$root/packaging/windows/Qt-Quelle.txt.in" >"$stage/Qt-Quelle.tmp"
crlf "$stage/Qt-Quelle.tmp" "$stage/Qt-Quelle.txt"
rm "$stage/Qt-Quelle.tmp"
sed "s/@VERSION@/$version/g" "$root/packaging/windows/LIESMICH.txt.in" >"$stage/LIESMICH.tmp"
crlf "$stage/LIESMICH.tmp" "$stage/LIESMICH.txt"
rm "$stage/LIESMICH.tmp"

# The same bytes from the same commit: fixed times, a sorted list, no extra fields.
epoch="$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)"
find "$stage" -exec touch -h -d "@$epoch" {} +
zip_file="$root/dist/$name.zip"
rm -f "$zip_file"
(cd "$stage_root" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$zip_file" -@)

# The installer takes the same folder; the lists name each file for install and uninstall.
lists="$build/nsis"
mkdir -p "$lists"
: >"$lists/files.nsh"
: >"$lists/unfiles.nsh"
(cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
    dir="${dir#.}"
    windir="${dir//\//\\}"
    echo "SetOutPath \"\$INSTDIR$windir\"" >>"$lists/files.nsh"
    (cd "$stage$dir" && find . -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
        file="${file#./}"
        echo "File \"$stage$dir/$file\"" >>"$lists/files.nsh"
        echo "Delete \"\$INSTDIR$windir\\$file\"" >>"$lists/unfiles.nsh"
    done
done
(cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
    dir="${dir#.}"
    echo "RMDir \"\$INSTDIR${dir//\//\\}\"" >>"$lists/unfiles.nsh"
done
setup="$root/dist/$name-setup.exe"
SOURCE_DATE_EPOCH="$epoch" makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
    -DSTAGE="$stage" -DOUTFILE="$setup" -DICON="$root/resources/icon.ico" \
    -DFILES="$lists/files.nsh" -DUNFILES="$lists/unfiles.nsh" \
    "$root/packaging/windows/installer.nsi"

for file in "$zip_file" "$setup"; do
    echo "$(basename "$file"): $(stat -c %s "$file") bytes"
done
