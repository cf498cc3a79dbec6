#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the
# arguments given (scripts/run.sh --port /dev/pts/4).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/orlend "$@"
