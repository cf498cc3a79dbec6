#pragma once

// Makes SIGTERM, SIGINT and SIGHUP (a logout) end the event loop, so that the
// program ends as closing its window does: port closed, lock removed, line
// settings restored. The exit status is 128 plus the signal's number.
void quitOnTerminationSignals();

// A write to a pipe or socket whose reader has gone fails (EPIPE) as any
// failed write does, and is told as one, instead of ending the program
// without a word.
void failWritesToClosedPipes();
