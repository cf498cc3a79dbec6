#!/usr/bin/env bash
# Fuzzes each target for the given number of seconds (default 30 each): the
# field texts to the frame, remote-control lines and SCPI messages to the
# frame, any text through the number reader, and RPC records and datagrams to
# the VXI-11 instrument, and a generator's replies to every reader and to
# identification. Fails on any finding.
# Builds with clang in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
scripts/install-deps.sh
source scripts/compiler-cache.sh
source scripts/ninja.sh
use_ninja_in build-fuzz
CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DORLEND_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_cache[@]}"
targets=(frequency_frame rigctl number_reader scpi vxi11 generator_replies)
# The VXI-11 target's inputs may grow past the core program's record bound
# (66,916 bytes, src/vxi11/Vxi11RecordBounds.h): a whole bound-size record,
# and one past it, are among what it tries. The others' past 4,096 bytes try
# nothing new.
declare -A longest_input=([vxi11]=70000)
# All at once, so that the compilations of one fill the processors
# while another's wait on a link.
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
for target in "${targets[@]}"; do
    corpus=$(mktemp -d)
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -max_len="${longest_input[$target]:-4096}" -print_final_stats=1 \
        "$corpus" "fuzz/corpus/$target"
    rm -rf "$corpus"
done
