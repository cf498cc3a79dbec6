#!/usr/bin/env bash
# Builds orlend for Windows with its tests (scripts/build-windows.sh) and runs
# them under wine on an X server of their own: the real orlend.exe with real
# X input and COM1 on a pseudo-terminal, then the Qt Test suites. Needs root
# (wine runs in a mount namespace where the machine's serial ports are
# /dev/null); skipped otherwise.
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

read_end=$(mktemp -u)
mkfifo "$read_end"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$read_end" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$read_end"' EXIT
DISPLAY=:$(head -n 1 "$read_end")
export DISPLAY

timed env ORLEND_EXE=build-windows/orlend.exe /usr/bin/python3 tests/windows/e2e_windows_test.py
timed ctest --test-dir build-windows --output-on-failure --timeout 300
