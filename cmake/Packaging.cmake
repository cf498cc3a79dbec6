# A Debian package of the installed program: cpack -G DEB in the build tree.
set(CPACK_PACKAGE_NAME orlend)
set(CPACK_PACKAGE_VENDOR "orlend developers")
set(CPACK_PACKAGE_CONTACT "orlend developers <developers@orlend.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "orlend developers <developers@orlend.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Set the output frequency of a DDS synthesizer on the serial port")
# Below the summary, in Debian's lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "orlend sets the output frequency of a direct digital synthesizer (DDS)
wired to a serial port, sending its eight-byte frequency command at
9600 bit/s, 8N1: from a window in Japanese or English, from the command
line, or for remote clients, beside the window or as a headless server:
rigctl (Hamlib), SCPI on a raw socket, and VXI-11, as a LAN instrument that
lab software (PyVISA, lxi-tools) finds by itself.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The Qt libraries come from dpkg-shlibdeps; what the program loads at run
# time without linking it is named here: the X11 platform plugin and the
# Japanese gothic the window's font falls back to, and Qt's Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-ipafont-gothic, qt6-translations-l10n")
# VXI-11's clients find orlend through the system's portmapper where
# rpcbind runs, and on the network through Avahi's mDNS; without them it
# serves a portmapper of its own and is not announced.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rpcbind, avahi-daemon")
include(CPack)
