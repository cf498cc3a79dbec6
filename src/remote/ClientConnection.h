#pragma once

#include "ClientSession.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class StreamSocket;

// One client of a server, served on the event loop. It reads what has
// arrived and offers it to the session, which takes a request at a time,
// and never waits. Its input is fed only as fast as its replies are taken:
// with more than kPendingReplyBytes unsent it feeds nothing more until
// they have gone, so that a batch of any length is answered in order in
// bounded memory. A client that takes nothing of its replies for
// kStalledReaderAfter is dropped.
class ClientConnection final : public QObject
{
    Q_OBJECT

public:
    // What the program reads of one client at a time, at most.
    static constexpr std::size_t kReadBufferBytes = 16 * 1024;
    // A client that takes none of its replies for this long is dropped.
    static constexpr std::chrono::seconds kStalledReaderAfter{10};
    // What the program holds for one client's replies, at most.
    static constexpr qint64 kPendingReplyBytes = 64 * 1024;

    ClientConnection(StreamSocket* socket, const SessionFactory& makeSession,
                     QObject* parent = nullptr);

    // When the client last sent anything, or took any of its replies (or
    // connected).
    std::chrono::steady_clock::time_point lastActive() const { return m_lastActive; }
    // Whether it waits for something: a command for the line, replies not
    // yet taken, or what it sent not yet read.
    bool isWaiting() const;
    // How a newcomer may treat it when the server is full.
    ClientSession::Place place() const { return m_session->place(); }
    // Ends the connection at once.
    void drop();
    // Disconnected, and on its way out.
    bool isFinished() const { return m_finished; }

signals:
    void finished();

private:
    void onReadyRead();
    void onRepliesTaken();
    void dropIfStalled();
    void send(const std::string& replies, bool closing);
    void wakeSessionWhenDue();
    // Reads what the client sent, as far as there is room.
    void receive();
    bool hasReceived() const { return m_consumed < m_receivedEnd; }
    bool hasRoom() const { return m_receivedEnd - m_consumed < m_received.size(); }
    // What has come and the session has not taken.
    std::string_view received() const;
    // Whether what the client sends is read now.
    bool readsNow(bool pilingUp) const;
    void finish();

    StreamSocket* m_socket;
    std::unique_ptr<ClientSession> m_session;
    std::chrono::steady_clock::time_point m_lastActive = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_lastTaken = m_lastActive;
    // Armed while replies wait to be taken.
    QTimer m_stalledReader;
    // Armed while the session waits for a time of its own.
    QTimer m_sessionTimer;
    bool m_finished = false;
    bool m_reading = false;
    // What the client sent, and how much of it the session has been fed.
    std::vector<char> m_received = std::vector<char>(kReadBufferBytes);
    std::size_t m_receivedEnd = 0;
    std::size_t m_consumed = 0;
    // A pass's replies; its room is kept for the next.
    std::string m_replies;
};
