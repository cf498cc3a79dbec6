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
# Wine's own chatter and the program's stderr go to
# $WINEPREFIX/wine-stderr.log; the program's stdout comes through. Needs root
# for the namespace; exits 77 (skipped) without it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root for a mount namespace" >&2; exit 77; }

export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wine}
export WINEDEBUG=${ORLEND_WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
wine=/usr/lib/wine/wine64
log=$WINEPREFIX/wine-stderr.log
com1=$(realpath -s "${ORLEND_COM1:-$WINEPREFIX/no-com1}")

in_namespace() {
    unshare -m --propagation private sh -c '
        for port in /dev/ttyS*; do
            [ -e "$port" ] && mount --bind /dev/null "$port"
        done
        exec "$@"' sh "$@"
}

# What wine says of its own failures, in the part of the log from byte $1 on:
# lines of its own ("wine: ...", "wine client error:..."), less those that
# are no failure of wine's (a crash of the program is the program's).
wine_failures_since() {
    tail -c +"$(($1 + 1))" "$log" |
        grep -a -e '^wine: ' -e '^wine client error:' |
        grep -a -v -e '^wine: Unhandled' -e '^wine: configuration in' \
            -e '^wine: created the configuration' || true
}

# Runs wine with the given arguments, stderr to the log. On a busy machine
# wine now and then fails in its own start-up, talking to a wine server that
# comes and goes between programs; it then says so on a line of its own. That
# is shown, and the program started once more. Any other failure, the
# program's own, is returned as it is.
run_wine() {
    local attempt before status failures
    for attempt in 1 2; do
        before=$(stat -c %s "$log")
        status=0
        in_namespace "$wine" "$@" 2>>"$log" || status=$?
        [ "$status" -ne 0 ] || return 0
        failures=$(wine_failures_since "$before")
        [ -n "$failures" ] || return "$status"
        printf 'wine-run.sh: wine failed (exit status %s, attempt %s of 2):\n%s\n' \
            "$status" "$attempt" "$failures" >&2
    done
    return "$status"
}

# The prefix is made once, by one caller at a time, and made again if wine
# left it without its system (a wine server that went away while a busy
# machine was making it), which no later start would mend.
made() { [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; }
make_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    in_namespace "$wine" wineboot --init >"$log" 2>&1 || true
    in_namespace /usr/lib/wine/wineserver -w || true
    made
}
if ! made; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if ! made && ! make_prefix && ! make_prefix; then
        echo "wine-run.sh: wine could not make its prefix $WINEPREFIX:" >&2
        tail -n 5 "$log" >&2
        exit 1
    fi
    exec 8>&-
fi
: >>"$log"

# The registry is where wine takes COM1 from at every start; the link is what
# it uses. The registry is written, and wine's server waited for so that it
# saves it, only when the prefix's saved registry names another COM1 (each
# run saves it so): one wine start and a server's wait less for every run
# after the first with the same COM1.
com1_saved() {
    awk -v want="\"COM1\"=\"$com1\"" '
        /^\[/ { ports = ($0 ~ /^\[Software\\\\Wine\\\\Ports\]/) }
        ports && $0 == want { found = 1 }
        END { exit !found }' "$WINEPREFIX/system.reg"
}
if ! com1_saved; then
    run_wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$com1" /f >>"$log"
    in_namespace /usr/lib/wine/wineserver -w
fi
ln -sfn "$com1" "$WINEPREFIX/dosdevices/com1"
expected=$(readlink -f "$com1")
if [ "$(readlink -f "$WINEPREFIX/dosdevices/com1")" != "$expected" ]; then
    echo "refusing to start: COM1 does not resolve to $expected" >&2
    exit 1
fi

run_wine "$@"
