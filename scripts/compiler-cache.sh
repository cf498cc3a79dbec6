# Sourced by the build scripts: every compiler call goes through ccache when
# it is installed, with one cache per machine beside Qt for Windows, so that
# a fresh clone (each CI run) compiles only the sources that changed since
# the last build on this machine. Sets compiler_cache to the configure option
# that says so.
compiler_cache=()
if command -v ccache >/dev/null; then
    compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    source scripts/cache-dir.sh
    export CCACHE_DIR=$cache/ccache
    # Paths inside the checkout are hashed relative to it and its folder not
    # at all, so that clones in other folders share the cache. (Debug
    # information may then name the folder of the clone that first compiled
    # a source.)
    export CCACHE_BASEDIR=$PWD
    export CCACHE_NOHASHDIR=1
    # Qt Test's CMake target defines every test source's build and source
    # folders (for QFINDTESTDATA, which no test uses, so they reach no
    # object): left out of the hash, or every test source would miss in
    # every fresh clone.
    export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
    # The four builds (plain, sanitizers, fuzzers, Windows) of a few commits.
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-6G}
fi
