# Sourced by the test scripts: `timed COMMAND...` runs one step and says on
# stderr how long it took, so that a test command's log shows where its
# time went. Its status is the command's.
timed() {
    local started=$SECONDS status=0
    "$@" || status=$?
    echo "== $* took $((SECONDS - started)) s" >&2
    return "$status"
}
