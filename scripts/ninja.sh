# Sourced by the Linux build scripts: every build folder is configured for
# Ninja, which starts the next compilation as soon as one ends across all
# targets, and checks what changed faster than make. A folder configured
# for another generator before is configured afresh.
generator=(-G Ninja)
use_ninja_in() {
    if [ -f "$1/CMakeCache.txt" ] && ! grep -qxF "CMAKE_GENERATOR:INTERNAL=Ninja" "$1/CMakeCache.txt"; then
        rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
    fi
}
