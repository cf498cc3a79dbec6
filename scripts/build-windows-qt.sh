#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (static, release) from Debian's own qt6-base
# source package with the mingw-w64 cross compiler, once per machine. The
# result lives in a cache folder outside the repository, named by the Qt
# version and a stamp of the options below; later runs reuse it. Prints the
# install prefix on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/-[^-]*$//')
options=(
    -release -static -static-runtime
    -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype
    -no-opengl -no-dbus -no-icu -no-openssl -no-feature-sql -no-feature-printsupport
    -no-feature-concurrent
    # The +dfsg source has no wintab headers.
    -no-feature-tabletevent
    -feature-testlib
    # For size, as the Linux build is.
    -optimize-size
    # What orlend.exe and its tests never use, left out because building Qt
    # is the longest step of the test command on a new machine. (Without
    # Direct2D, Qt 6.4 builds no DirectWrite font database, yet its Windows
    # platform names one unless directwrite3 is off too; the default font
    # database is GDI's either way.)
    -no-feature-xml -no-feature-direct2d -no-feature-directwrite3 -no-feature-tuiotouch
    -no-feature-jpeg -no-feature-gif -no-feature-ico
    -no-feature-pdf -no-feature-textodfwriter -no-feature-movie -no-feature-systemtrayicon
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-mimetype -no-feature-timezone -no-feature-jalalicalendar -no-feature-islamiccivilcalendar
    -no-feature-ssl -no-feature-dnslookup -no-feature-topleveldomain -no-feature-networkdiskcache
    -no-feature-graphicsview -no-feature-graphicseffect -no-feature-style-stylesheet
    -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox -no-feature-calendarwidget
    -no-feature-datetimeedit -no-feature-undoview -no-feature-columnview -no-feature-wizard
    -no-feature-fontdialog -no-feature-colordialog -no-feature-fontcombobox -no-feature-lcdnumber
    -no-feature-dial -no-feature-splashscreen -no-feature-keysequenceedit -no-feature-syntaxhighlighter
    -no-feature-scroller
)
# "licences": the cache also keeps the licence texts of what is built in.
stamp=$( (printf '%s\n' "$qt_version" "${options[@]}" licences; cat cmake/windows/mingw-w64-x86_64.cmake) |
    sha256sum | cut -c1-12)
source scripts/cache-dir.sh
prefix=$cache/qt-$qt_version-windows-x64-$stamp

# One build at a time per cache: a second test command started beside the
# first waits for its Qt instead of clearing the folder it builds in.
mkdir -p "$cache"
exec 9>"$cache/qt-$qt_version-windows.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt-$qt_version-windows-work
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"

# The source package comes from the same Debian archive as the binaries.
if ! apt-get source --download-only qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev)" \
    >/dev/null 2>&1; then
    "$repo/scripts/enable-deb-src.sh"
    apt-get source --download-only qt6-base="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
fi
dpkg-source -x qt6-base_*.dsc source >/dev/null

mkdir build
cd build
../source/configure -prefix "$prefix" "${options[@]}" -- \
    -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/windows/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >../configure.log 2>&1 || { tail -50 ../configure.log >&2; exit 1; }
# Ninja's own number of jobs, two more than the processors, so that the
# processors stay busy while a job starts or waits on the disk.
cmake --build . >../build.log 2>&1 || { tail -50 ../build.log >&2; exit 1; }
cmake --install . >../install.log 2>&1
# The licence texts of Qt and of the libraries built into it, which every
# copy of a program linked against this Qt must carry.
licences=$prefix/licences
mkdir -p "$licences/qtbase"
cp ../source/LICENSES/* "$licences/qtbase/"
for library in zlib pcre2 libpng libjpeg harfbuzz-ng freetype; do
    mkdir -p "$licences/$library"
    (cd "../source/src/3rdparty/$library" &&
        find . -maxdepth 2 \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -name 'FTL.TXT' \
            -o -name 'qt_attribution.json' \) -exec cp --parents {} "$licences/$library/" \;)
done
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
