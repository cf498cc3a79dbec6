#!/usr/bin/env bash
# Runs a Windows program under wine, as the Windows tests do:
#
#   scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# - in a wine prefix of the build's own (WINEPREFIX, default
#   build-windows/wine), made on first use;
# - in a private mount namespace where every /dev/ttyS* is /dev/null, so that
#   neither wine nor the program can open the machine's real serial ports;
# - with COM1 pointed at ORLEND_COM1 (a pseudo-terminal the caller owns) or,
#   without it, at nothing; checked with readlink before the program starts,
#   which it refuses otherwise.
#
# Wine's own chatter goes to $WINEPREFIX/wine-stderr.log; the program's
# output comes through. Needs root for the namespace; exits 77 (skipped)
# without it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root for a mount namespace" >&2; exit 77; }

export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wine}
export WINEDEBUG=${ORLEND_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
wine=/usr/lib/wine/wine64
com1=$(realpath -s "${ORLEND_COM1:-$WINEPREFIX/no-com1}")

in_namespace() {
    unshare -m --propagation private sh -c '
        for port in /dev/ttyS*; do
            [ -e "$port" ] && mount --bind /dev/null "$port"
        done
        exec "$@"' sh "$@"
}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    in_namespace "$wine" wineboot --init >"$WINEPREFIX/wine-stderr.log" 2>&1
    in_namespace /usr/lib/wine/wineserver -w
fi

# The registry is where wine takes COM1 from at every start; the link is what
# it uses.
in_namespace "$wine" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$com1" /f \
    >>"$WINEPREFIX/wine-stderr.log" 2>&1
in_namespace /usr/lib/wine/wineserver -w
ln -sfn "$com1" "$WINEPREFIX/dosdevices/com1"
expected=$(readlink -f "$com1")
if [ "$(readlink -f "$WINEPREFIX/dosdevices/com1")" != "$expected" ]; then
    echo "refusing to start: COM1 does not resolve to $expected" >&2
    exit 1
fi

in_namespace "$wine" "$@" 2>>"$WINEPREFIX/wine-stderr.log"
