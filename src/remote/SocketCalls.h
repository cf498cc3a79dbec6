#pragma once

#include <QtGlobal>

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

} // namespace SocketCalls
