#!/usr/bin/env bash
# Configures and builds orlend in build/ (the program is build/orlend).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/compiler-cache.sh
source scripts/ninja.sh
use_ninja_in build
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_cache[@]}"
cmake --build build --parallel "$(nproc)"
