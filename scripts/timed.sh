# Sourced by the test scripts: `timed COMMAND...` runs one step and says on
# stderr how long it took, so that a test command's log shows where its
# time went.
timed() {
    local started=$SECONDS
    "$@"
    echo "== $* took $((SECONDS - started)) s" >&2
}
