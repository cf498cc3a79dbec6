# Sourced by the scripts that keep what they build once per machine (Qt for
# Windows, the compiler cache): sets cache to the folder, outside the
# repository, where they keep it.
cache=${ORLEND_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orlend}
