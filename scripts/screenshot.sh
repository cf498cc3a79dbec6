#!/usr/bin/env bash
# Regenerates docs/orlend.png, the window as a person sees it after pressing
# Set, from the end-to-end test's run of the real program (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ORLEND_BINARY=build/orlend ORLEND_SCREENSHOT="$PWD/docs/orlend.png" \
    dbus-run-session -- /usr/bin/python3 tests/window/e2e_test.py \
    EndToEndTest.test_window_has_the_laid_out_size
