#!/usr/bin/env bash
# Regenerates docs/orlend.png and docs/orlend-en.png, the window as a person
# sees it after pressing Set, in Japanese and in English, from the
# end-to-end tests' runs of the real program (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ORLEND_BINARY=build/orlend ORLEND_SCREENSHOT="$PWD/docs/orlend.png" \
    dbus-run-session -- /usr/bin/python3 tests/window/e2e_test.py \
    EndToEndTest.test_window_has_the_laid_out_size
ORLEND_BINARY=build/orlend ORLEND_SIMULATOR=build/orlend-dds-sim \
    ORLEND_SCREENSHOT="$PWD/docs/orlend-en.png" \
    tests/support/private-session /usr/bin/python3 tests/window/e2e_language_test.py \
    LanguageTest.test_an_english_desktop_gets_the_window_in_english
