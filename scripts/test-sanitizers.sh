#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs the tests there, leak checks included: every suite
# but those labelled "desktop", which drive the finished program on an X
# server and mostly wait on it (the plain run has them) and the package's.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests read the program's own Japanese unless they choose a language
# themselves: a locale that names none, whatever the machine's.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
scripts/install-deps.sh
source scripts/compiler-cache.sh
source scripts/ninja.sh
use_ninja_in build-asan
cmake -S . -B build-asan "${generator[@]}" -DORLEND_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "${compiler_cache[@]}"
cmake --build build-asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure --timeout 600 --parallel "$(nproc)" \
    --label-exclude 'desktop|package'
