#pragma once

// Makes SIGTERM, SIGINT and SIGHUP (a logout) end the event loop, so that the
// program ends as closing its window does: port closed, lock removed, line
// settings restored. The exit status is 128 plus the signal's number.
void quitOnTerminationSignals();
