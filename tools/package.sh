#!/usr/bin/env bash
# Builds a Release with Debian's hardening flags and makes dist/trevask-dice_<version>_<arch>.deb
# with CPack, then checks it with lintian and its desktop entry and metainfo with their
# validators.
#   bash tools/package.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/package-packages.txt"

build="${TREVASK_PACKAGE_DIR:-$root/build-package}"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTREVASK_BUILD_TESTS=OFF -DTREVASK_BUILD_BENCH=OFF -DTREVASK_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf "$root/dist/_CPack_Packages"
deb="$(ls -t "$root"/dist/trevask-dice_*.deb | head -1)"
echo "made $deb"

# The installed files, checked where they will lie.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$stage"/usr/share/metainfo/*.metainfo.xml
# lintian: no error and no warning.
lintian --fail-on error,warning --display-info "$deb"
echo "lintian, desktop-file-validate and appstreamcli: clean"
