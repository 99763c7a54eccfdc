#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of GRIDPUCK with CPack: a release build without tests in
# build/package, installed under /usr (the programs in /usr/games), compiled with Debian's hardening flags, binaries
# stripped. Prints the path of the .deb on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build=build/package
# The test libraries are not looked for at all: a find_package of them would fail here.
cmake -S . -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DGRIDPUCK_INSTALL_GAMEDIR=games \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_STRIP="$root/packaging/strip-as-debian.sh" >/dev/null
cmake --build "$build"
rm -f "$build"/gridpuck_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$root/$build"/gridpuck_*.deb
