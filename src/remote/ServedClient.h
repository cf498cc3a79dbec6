#pragma once

#include <QObject>

#include <chrono>
#include <cstddef>

// A connected client as its server keeps count of it, however it is
// served: on the event loop or on a thread of its own.
class ServedClient : public QObject
{
    Q_OBJECT

public:
    // What the program reads of one client at a time, at most.
    static constexpr std::size_t kReadBufferBytes = 16 * 1024;
    // A client that takes none of its replies for this long is dropped.
    static constexpr std::chrono::seconds kStalledReaderAfter{10};

    using QObject::QObject;

    // When the client last sent anything, or took any of its replies (or
    // connected).
    virtual std::chrono::steady_clock::time_point lastActive() const = 0;
    // Whether it waits for something: a command for the line, replies not
    // yet taken, or what it sent not yet read.
    virtual bool isWaiting() const = 0;
    // Ends the connection at once.
    virtual void drop() = 0;
    // Disconnected, and on its way out.
    virtual bool isFinished() const = 0;

signals:
    // Told on the server's thread.
    void finished();
};
