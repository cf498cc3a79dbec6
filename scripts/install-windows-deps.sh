#!/usr/bin/env bash
# Installs the Debian packages that building and testing orlend for Windows
# need beside the Linux ones, skipping those already present.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
packages=(
    g++-mingw-w64-x86-64-posix   # the cross compiler
    ninja-build                  # Qt's build
    dpkg-dev                     # apt-get source unpacks with it
    qt6-base-dev-tools           # moc, rcc and uic run on the build machine
    wine64                       # the tests run under wine
    nsis                         # the installer
    zip                          # the zip
    xclip                        # the Windows end-to-end test reads copied box texts
)
scripts/apt-install-missing.sh "${packages[@]}"
