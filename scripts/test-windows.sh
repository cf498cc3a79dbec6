#!/usr/bin/env bash
# Builds orlend for Windows with its tests (scripts/build-windows.sh) and runs
# them under wine: the real orlend.exe with real X input and COM1 on a
# pseudo-terminal, and beside it the Qt Test suites. Both mostly wait on wine,
# so they run at once, each with an X server and a wine prefix of its own
# (one wine server each: neither sees the other's windows, registry or COM1).
# The suites' output follows the end-to-end test's. Needs root (wine runs in
# a mount namespace where the machine's serial ports are /dev/null); skipped
# otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests read the program's own Japanese unless they choose a language
# themselves: a locale that names none, whatever the machine's.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the Windows tests need root for a mount namespace"
    exit 0
fi
source scripts/timed.sh
timed scripts/build-windows.sh

work=$(mktemp -d)
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT
# Starts an X server of its own; sets display to it.
start_x_server() {
    local read_end
    read_end=$(mktemp -u -p "$work")
    mkfifo "$read_end"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$read_end" \
        >/dev/null 2>&1 &
    servers+=($!)
    display=:$(head -n 1 "$read_end")
}
start_x_server
end_to_end_display=$display
start_x_server
suites_display=$display

suites_log=$work/suites.log
(
    export DISPLAY=$suites_display WINEPREFIX=$PWD/build-windows/wine-suites
    timed ctest --test-dir build-windows --output-on-failure --timeout 300
) >"$suites_log" 2>&1 &
suites=$!

end_to_end_status=0
DISPLAY=$end_to_end_display timed env ORLEND_EXE=build-windows/orlend.exe \
    /usr/bin/python3 tests/windows/e2e_windows_test.py || end_to_end_status=$?
# The VXI-11 test's portmapper takes port 111: in a network of its own.
DISPLAY=$end_to_end_display timed env ORLEND_EXE=build-windows/orlend.exe \
    tests/support/private-network /usr/bin/python3 tests/windows/e2e_windows_test.py \
    WindowsTest.test_lab_software_finds_it_and_sets_the_frequency_over_vxi11 ||
    end_to_end_status=$?
suites_status=0
wait "$suites" || suites_status=$?
cat "$suites_log"
[ "$end_to_end_status" -eq 0 ] && [ "$suites_status" -eq 0 ]
