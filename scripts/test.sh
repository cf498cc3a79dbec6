#!/usr/bin/env bash
# Installs what is missing, builds, checks the style and runs every test
# headless: the plain build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a minute of fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests read the program's own Japanese unless they choose a language
# themselves: a locale that names none, whatever the machine's.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
source scripts/timed.sh
timed scripts/install-deps.sh
timed scripts/build.sh
scripts/check-format.sh
timed ctest --test-dir build --output-on-failure --timeout 300 --parallel "$(nproc)"
timed scripts/test-sanitizers.sh
timed scripts/fuzz.sh "${ORLEND_FUZZ_SECONDS:-30}"
