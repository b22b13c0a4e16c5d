#!/usr/bin/env bash
# The Debian source package and its binary packages from the last commit, built the way a
# Debian packager builds them (dpkg-buildpackage with debhelper's CMake build system), then
# checked by lintian: no error and no warning on the .dsc, the .changes and the .deb. The files
# land in dist/source/.
#   bash tools/source-package.sh            # with the tests
#   bash tools/source-package.sh nocheck    # without them (CI ran them already)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" "$root/tools/package-packages.txt"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/trevask-dice"
git -C "$root" archive HEAD | tar -x -C "$work/trevask-dice"

options="parallel=$(nproc)"
if [[ "${1:-}" == "nocheck" ]]; then
    options="nocheck $options"
    export DEB_BUILD_PROFILES=nocheck
fi
(cd "$work/trevask-dice" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc)

version="$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion)"
arch="$(dpkg --print-architecture)"
cd "$work"
lintian --fail-on error,warning --display-info "trevask-dice_${version}.dsc" \
    "trevask-dice_${version}_${arch}.changes" "trevask-dice_${version}_${arch}.deb"
mkdir -p "$root/dist/source"
cp trevask-dice*_"${version}"[._]* "$root/dist/source/"
echo "source package in $root/dist/source: lintian clean"
