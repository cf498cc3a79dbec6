#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing orlend need,
# skipping those already present. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake g++ make ninja-build         # build
    ccache                             # ... compiling only what changed since the last build
    qt6-base-dev                       # Qt Widgets, Qt Network, Qt Test
    qt6-tools-dev qt6-l10n-tools       # translations: lrelease, and lupdate for their check
    fonts-ipafont-gothic               # the window's Japanese gothic
    qt6-translations-l10n              # Qt's own texts in Japanese
    clang-format                       # the style check
    clang libclang-rt-14-dev           # the fuzzer (libFuzzer)
    python3 xvfb xdotool               # the end-to-end test drives a real X window
    dbus at-spi2-core python3-pyatspi  # ... and reads it as a screen reader does
    libhamlib-utils python3-hamlib     # real remote-control clients: rigctl, Hamlib for Python
    tlf tmux                           # ... and a whole application, in a terminal
    imagemagick                        # screenshots of that window
    python3-xlib                       # the start-up benchmark watches the X server
    python3-pyvisa python3-pyvisa-py   # real lab clients over SCPI: PyVISA,
    python3-pymeasure lxi-tools        # ... pymeasure and lxi
    locales                            # a Turkish locale for the SCPI test: its upper i is not I
    desktop-file-utils appstream       # validating the menu entry and metainfo
    dpkg-dev                           # the Debian package's library dependencies
    lintian                            # ... and Debian's judge of it
    scdoc man-db groff-base            # the manual pages: written, and read as man reads them
    bash-completion                    # completion, driven as bash drives it
    systemd                            # the service: systemd-analyze verify and security
    iproute2                           # the VXI-11 tests' network of their own
    libtirpc3                          # rpcbind and rpcinfo, unpacked for the VXI-11 tests
)

"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
# rpcbind, for the tests alone: unpacked, never installed as a service.
"$(dirname "$0")/unpack-daemons.sh" >/dev/null
