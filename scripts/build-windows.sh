#!/usr/bin/env bash
# Builds orlend.exe for 64-bit Windows in build-windows/: one self-contained
# executable that needs only Windows' own DLLs, then the zip and the
# installer. Qt for Windows is built once per machine (scripts/build-windows-qt.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-windows-deps.sh
source scripts/timed.sh
source scripts/compiler-cache.sh
qt=$(timed scripts/build-windows-qt.sh | tail -n 1)
# CMake keeps the Qt it found first: a folder configured against another
# build of Qt (its options changed since) is configured afresh.
if [ -f build-windows/CMakeCache.txt ] && ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build-windows/CMakeCache.txt; then
    rm -rf build-windows/CMakeCache.txt build-windows/CMakeFiles
fi
cmake -S . -B build-windows -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh" \
    "${compiler_cache[@]}"
cmake --build build-windows --parallel "$(nproc)"
x86_64-w64-mingw32-strip build-windows/orlend.exe build-windows/orlend.com

# What a Windows user gets: a zip, and a per-user installer, each with the
# licence texts of orlend and of Qt and the libraries built into it.
version=$(cat build-windows/version.txt)
package=build-windows/package/orlend
rm -rf build-windows/package build-windows/orlend-windows-x64.zip
mkdir -p "$package/licences"
cp build-windows/orlend.exe build-windows/orlend.com data/windows/README.txt "$package/"
sed 's/$/\r/' LICENSE >"$package/LICENSE.txt"
cp -r "$qt/licences" "$package/licences/qt"
(cd build-windows/package && zip -qr ../orlend-windows-x64.zip orlend)
makensis -V2 -DVERSION="$version" -DSOURCE="$PWD/$package" \
    -DOUTFILE="$PWD/build-windows/orlend-windows-x64-setup.exe" data/windows/orlend.nsi
ls -l build-windows/orlend.exe build-windows/orlend-windows-x64.zip \
    build-windows/orlend-windows-x64-setup.exe
