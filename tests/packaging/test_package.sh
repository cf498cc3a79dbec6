#!/usr/bin/env bash
# Installs the program into a scratch prefix and builds its Debian package,
# validates the menu entry and metainfo with their own tools, unpacks the
# package into a scratch root and starts the program there from the menu
# entry's command, with no build tree in reach.
#   test_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=org.orlend.Orlend
failures=0
check() { # description, command...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check "desktop entry is valid" desktop-file-validate "$scratch/prefix/share/applications/$id.desktop"
check "metainfo is valid" appstreamcli validate --no-net "$scratch/prefix/share/metainfo/$id.metainfo.xml"
check "icon is a well-formed SVG" python3 -c '
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
sys.exit(root.tag != "{http://www.w3.org/2000/svg}svg")' \
    "$scratch/prefix/share/icons/hicolor/scalable/apps/$id.svg"

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB >/dev/null)
package=$(ls "$scratch"/*.deb)
dpkg-deb -x "$package" "$scratch/root"
for file in usr/bin/orlend usr/bin/orlend-dds-sim usr/share/doc/orlend/changelog.gz \
            usr/share/bash-completion/completions/orlend \
            usr/share/bash-completion/completions/orlend-dds-sim \
            "usr/share/applications/$id.desktop" \
            "usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "usr/share/metainfo/$id.metainfo.xml" usr/share/doc/orlend/copyright \
            usr/share/orlend/translations/orlend_en.qm; do
    check "package holds /$file" test -f "$scratch/root/$file"
done
check "copyright is machine-readable and names the licence" sh -c "
    head -n 1 '$scratch/root/usr/share/doc/orlend/copyright' |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
    grep -qx 'License: GPL-3.0-or-later' '$scratch/root/usr/share/doc/orlend/copyright'"
depends=$(dpkg-deb -f "$package" Depends)
for dependency in libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic \
                  qt6-translations-l10n; do
    check "package depends on $dependency" grep -q "$dependency" <<<"$depends"
done
# VXI-11's clients find orlend through rpcbind and Avahi where they run:
# suggested, not required, as orlend serves without them.
suggests=$(dpkg-deb -f "$package" Suggests)
for suggestion in rpcbind avahi-daemon; do
    check "package suggests $suggestion" grep -qw "$suggestion" <<<"$suggests"
    check "... and does not depend on it" bash -c "! grep -qw '$suggestion' <<<'$depends'"
done
check "package's description names VXI-11" sh -c "
    dpkg-deb -f '$package' Description | grep -qw VXI-11"
# The servers are the program's own, on Qt Core and the system's sockets.
check "program needs no Qt Network" sh -c "
    ! readelf -d '$scratch/root/usr/bin/orlend' | grep -qF libQt6Network"
check "package depends on no Qt Network" bash -c "! grep -q libqt6network6 <<<'$depends'"
check "installed program refuses a listening address that is none as a usage error" sh -c "
    '$scratch/root/usr/bin/orlend' --listen no:such:address --no-window 2>/dev/null; [ \$? -eq 2 ]"
# The installed program finds its English beside its data, with no build
# tree in reach.
check "installed program speaks English on an English desktop" sh -c "
    LANG=en_US.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES= '$scratch/root/usr/bin/orlend' --help |
        grep -qF 'Shows this help.'"
check "program loads nothing from the build tree" \
    sh -c "! readelf -d '$scratch/root/usr/bin/orlend' | grep -E 'R(UN)?PATH' | grep -qF '$build'"

# Debian's own judge of a package: no error and no warning.
check "lintian finds no error or warning" sh -c "
    lintian --tag-display-limit 0 --fail-on error,warning '$package' 2>/dev/null"

# The manual pages, in both languages: rendered without a warning, and
# holding every option --help lists.
root="$scratch/root"
options_of() { # program: the options its --help lists
    LANG=C.UTF-8 "$1" --help | sed -n 's/^  *\(-[^ ].*\)/\1/p' | sed 's/   .*//' |
        grep -oE -- '--?[a-zA-Z][a-zA-Z0-9-]*'
}
for page in orlend orlend-dds-sim; do
    for folder in man1 ja/man1; do
        file="$root/usr/share/man/$folder/$page.1.gz"
        check "manual page $folder/$page renders without warnings" sh -c "
            test -f '$file' && ! LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l '$file' 2>&1 >/dev/null | grep -q ."
        for option in $(options_of "$root/usr/bin/$page"); do
            check "manual page $folder/$page names $option" sh -c \
                "zcat '$file' | sed 's/\\\\f[BIRP]//g; s/\\\\//g' | grep -qe '$option\\b'"
        done
    done
done

# The service: what systemd would load, and its ExecStart as systemd would
# run it, with a virtual synthesizer for the port, answering Hamlib's rigctl.
unit="$root/usr/lib/systemd/system/orlend.service"
# Set by the install, whatever the mode of the source tree's template.
check "the service's unit is installed rw-r--r--" test "$(stat -c %a "$unit")" = 644
sed "s#/usr/bin/orlend#$root/usr/bin/orlend#" "$unit" >"$scratch/orlend.service"
check "systemd-analyze verifies the service" sh -c "
    MANPATH='$root/usr/share/man' systemd-analyze verify '$scratch/orlend.service'"
echo "hardening: $(systemd-analyze security --offline=true "$scratch/orlend.service" 2>/dev/null | tail -n 1)"
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
"$root/usr/bin/orlend-dds-sim" >"$scratch/synthesizer" &
synthesizer=$!
for _ in $(seq 50); do [ -s "$scratch/synthesizer" ] && break; sleep 0.1; done
rigctl_port=$(free_port)
scpi_port=$(free_port)
(
    export ORLEND_PORT=$(head -n 1 "$scratch/synthesizer") ORLEND_LISTEN=127.0.0.1:$rigctl_port
    export ORLEND_OPTIONS="--scpi 127.0.0.1:$scpi_port" XDG_CONFIG_HOME="$scratch/service"
    # The unit's own default, as systemd sets it where /etc/default says none.
    export ORLEND_GENERATOR=dds
    mkdir -m 700 "$scratch/runtime" && export XDG_RUNTIME_DIR="$scratch/runtime"
    # systemd's expansion: ${NAME} one word, $NAME split at blanks.
    eval "exec $(sed -n 's/^ExecStart=//p' "$scratch/orlend.service")" 2>/dev/null
) &
service=$!
for _ in $(seq 100); do
    rigctl -m 2 -r "127.0.0.1:$rigctl_port" f >/dev/null 2>&1 && break
    sleep 0.1
done
rigctl -m 2 -r "127.0.0.1:$rigctl_port" F 7074000 >/dev/null 2>&1 || true
check "the service's command answers rigctl" sh -c "
    rigctl -m 2 -r 127.0.0.1:$rigctl_port f 2>/dev/null | grep -qx 7074000"
check "... and its frame reached the synthesizer" grep -qx "7,074,000 Hz" "$scratch/synthesizer"
check "... and SCPI where configured" sh -c "
    lxi scpi -a 127.0.0.1 -p $scpi_port -r 'FREQ?' 2>/dev/null | grep -q 7.07400000E+06"
kill "$service" "$synthesizer" 2>/dev/null || true
wait "$service" "$synthesizer" 2>/dev/null || true

# The menu entry's command, from the unpacked package, stays up until closed.
# Its remembered port is one that does not exist, so that it could never
# reach the machine's port 1.
command=$(sed -n 's/^Exec=//p' "$scratch/root/usr/share/applications/$id.desktop")
mkdir -p "$scratch/config/orlend"
printf '[serial]\nport=%s\n' "$scratch/no-such-port" >"$scratch/config/orlend/orlend.conf"
(cd "$scratch" && PATH="$scratch/root/usr/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen \
    XDG_CONFIG_HOME="$scratch/config" exec $command) &
program=$!
sleep 2
check "installed program starts from the menu entry's command ($command)" kill -0 "$program"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true

echo "$failures failed"
[ "$failures" -eq 0 ]
