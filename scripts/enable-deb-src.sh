#!/usr/bin/env bash
# Makes Debian's source packages reachable from the archive the machine's
# binary packages come from (deb-src beside every deb entry), then updates.
set -euo pipefail
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ -f /etc/apt/sources.list.d/debian.sources ] &&
    [ ! -f /etc/apt/sources.list.d/orlend-deb-src.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${as_root[@]}" tee /etc/apt/sources.list.d/orlend-deb-src.sources >/dev/null
fi
if [ -f /etc/apt/sources.list ] && [ ! -f /etc/apt/sources.list.d/orlend-deb-src.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
        "${as_root[@]}" tee /etc/apt/sources.list.d/orlend-deb-src.list >/dev/null
fi
# As scripts/apt-install-missing.sh: one apt run at a time.
"${as_root[@]}" flock /var/cache/apt/archives/lock apt-get update -qq
