#pragma once

#include <QtGlobal>

#include <chrono>

// The few system calls a connected TCP stream needs, the same on both
// platforms (SocketCalls_posix.cpp, SocketCalls_windows.cpp).
namespace SocketCalls {

// Makes the stream non-blocking, with Nagle's algorithm off: an answer
// goes out as it is written, not once the one before is acknowledged.
void prepare(qintptr descriptor);
// Up to size bytes: how many, 0 when none are waiting, -1 once the peer
// has closed the stream or it failed.
qint64 receive(qintptr descriptor, char* data, qint64 size);
// As many bytes as the system takes now: how many (0 when it takes none
// now), -1 when the stream has failed.
qint64 send(qintptr descriptor, const char* data, qint64 size);
void close(qintptr descriptor);

// For a stream served on a thread of its own, which waits in its calls:
// makes it blocking, with Nagle's algorithm off; then receive() and send()
// wait, and send() returns 0 once the peer has taken nothing for
// stalledAfter.
void prepareWaiting(qintptr descriptor, std::chrono::seconds stalledAfter);
// On such a stream, waits for bytes: how many, 0 when none came for a
// while (the thread may look whether it is to stop), -1 once the peer has
// closed the stream, it failed or wake() was called.
qint64 receiveWaiting(qintptr descriptor, char* data, qint64 size);
// From any thread: ends the stream both ways, so that a call waiting in
// it returns.
void wake(qintptr descriptor);

} // namespace SocketCalls
