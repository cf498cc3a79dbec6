#!/usr/bin/env bash
# Unpacks, without installing, the daemons the tests run inside a network
# namespace of their own: rpcbind (with rpcinfo) and avahi-daemon (with
# avahi-browse). Installed, they would start as services on the machine's
# own interfaces. Kept once per machine under the cache folder; prints the
# folder they are unpacked in.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/cache-dir.sh
packages=(rpcbind libwrap0 avahi-daemon avahi-utils libavahi-core7 libdaemon0)
folder="$cache/unpacked"
stamp="$folder/.$(IFS=-; echo "${packages[*]}")"
if [ -e "$stamp" ]; then
    echo "$folder"
    exit 0
fi

# One unpack at a time per cache: the Linux and Windows test commands,
# started side by side on a new machine, both come here, and the second
# waits for the first's folder instead of clearing it under the first.
mkdir -p "$cache"
exec 9>"$cache/unpacked.lock"
flock 9
if [ ! -e "$stamp" ]; then
    downloads=$(mktemp -d)
    trap 'rm -rf "$downloads"' EXIT
    # apt's own user may not write a folder of root's.
    chmod 0777 "$downloads"
    (cd "$downloads" && apt-get download -qq "${packages[@]}")
    rm -rf "$folder"
    mkdir -p "$folder"
    for package in "$downloads"/*.deb; do
        dpkg-deb -x "$package" "$folder"
    done
    touch "$stamp"
fi
echo "$folder"
