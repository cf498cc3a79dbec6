#!/usr/bin/env bash
# Installs what is missing, builds, checks the style and runs every test
# headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
scripts/check-format.sh
ctest --test-dir build --output-on-failure --timeout 300
