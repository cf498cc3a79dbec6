#pragma once

#include "ReadyNotifier.h"

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

// A client's TCP stream as a server reads it: a read is one call to the
// system and an answer one more, with nothing in between, on the event
// loop. What the client sends stays with the system until it is read;
// what the system does not take at once of an answer is kept and sent as
// it takes it.
class StreamSocket final : public QObject
{
    Q_OBJECT

public:
    // descriptor: a connected stream, which the socket now owns.
    explicit StreamSocket(qintptr descriptor, QObject* parent = nullptr);
    ~StreamSocket() override;

    // Up to size bytes of what the client sent: how many, 0 when no more
    // has come (the reader is called when it does), -1 once the stream has ended
    // (disconnected has been told).
    qint64 read(char* data, qint64 size);
    // The call that reads what arrives: one call, no signal, on the path
    // every request takes.
    void setReader(std::function<void()> reader) { m_reader = std::move(reader); }
    // Whether the reader is told of what arrives: off while it cannot
    // take more, so that the client's bytes wait with the system.
    void setReading(bool on);
    void write(std::string_view bytes);
    qint64 bytesToWrite() const { return static_cast<qint64>(m_unsent.size()); }
    // Ends the stream once every answer written has been sent.
    void disconnectFromHost();
    // Ends the stream at once.
    void abort();

signals:
    // Some of the answers kept back have been sent.
    void bytesWritten();
    void disconnected();

private:
    void tellReader();
    void sendKept();
    // Closes the stream and tells of it.
    void end();
    void closeDescriptor();

    qintptr m_descriptor;
    ReadyNotifier m_readable;
    ReadyNotifier m_writable;
    std::function<void()> m_reader;
    std::string m_unsent;
    bool m_closing = false;
};
