#!/usr/bin/env bash
# Makes the Debian packages korvan-tools (korvan-tool, korvan-sim) and korvan-remote (the editor)
# and leaves them, and nothing else, in dist/:
#   scripts/package.sh             installs what is missing, builds build-package/ (Release)
#   scripts/package.sh BUILD_DIR   packages a configured build tree (scripts/test.sh passes build/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${JOBS:-2}

if (($# == 0)); then
  build="build-package"
  # Debian's flags: -O2 and the hardening (stack protector, fortified functions, read-only
  # relocations bound at start).
  flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCH=OFF
else
  build=$1
fi
cmake --build "$build" -j "$jobs"

out=$PWD/$build/packages
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out"
rm -rf dist
mkdir dist
mv "$out"/*.deb dist/
rm -rf "$out"
ls -l dist
