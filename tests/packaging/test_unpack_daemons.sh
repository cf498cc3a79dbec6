#!/usr/bin/env bash
# Two unpacks of the test daemons started together into an empty cache, as
# the Linux and Windows test commands start on a new machine: both succeed,
# both name the same folder, and it holds every file one unpack alone
# leaves, byte for byte. Each cache is a fresh one of the test's own.
#   test_unpack_daemons.sh SOURCE_DIR
set -uo pipefail
unpack=$1/scripts/unpack-daemons.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# Each file's path and digest, and each link's target: the folder whole.
contents() {
    (cd "$1" && find . -type f -exec sha256sum {} + | sort -k 2 &&
        find . -type l -printf '%p -> %l\n' | sort)
}

if ! reference=$(ORLEND_CACHE_DIR="$scratch/alone" "$unpack" 2>&1); then
    echo "FAILED: one unpack alone: $reference"
    exit 1
fi
expected=$(contents "$reference")

# Several pairs, since a pair may miss the other's window by chance.
for pair in 1 2 3 4; do
    cache="$scratch/together-$pair"
    ORLEND_CACHE_DIR="$cache" "$unpack" >"$cache.first" 2>&1 &
    first=$!
    ORLEND_CACHE_DIR="$cache" "$unpack" >"$cache.second" 2>&1 &
    second=$!
    for run in first second; do
        if ! wait "${!run}"; then
            echo "FAILED: pair $pair, the $run unpack: $(head -c 400 "$cache.$run")"
            failures=$((failures + 1))
        elif [ "$(cat "$cache.$run")" != "$cache/unpacked" ]; then
            echo "FAILED: pair $pair, the $run unpack named: $(head -c 400 "$cache.$run")"
            failures=$((failures + 1))
        fi
    done
    if [ "$(contents "$cache/unpacked")" != "$expected" ]; then
        echo "FAILED: pair $pair left a folder other than one unpack alone does"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] && echo "ok: every pair unpacked once, whole"
[ "$failures" -eq 0 ]
