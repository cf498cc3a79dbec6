#!/usr/bin/env bash
# Fuzzes the command encoding for the given number of seconds (default 60);
# fails on any finding. Builds with clang in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
CXX=clang++ cmake -S . -B build-fuzz -DORLEND_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz --target fuzz_frequency_command --parallel "$(nproc)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
build-fuzz/fuzz/fuzz_frequency_command -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 "$corpus" fuzz/corpus
