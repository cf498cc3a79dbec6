#pragma once

#include "ClientSession.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

// One client of a server. It reads what has arrived, a line at a time,
// never waits, and is dropped when it lets its replies pile up unread.
class ClientConnection final : public QObject
{
    Q_OBJECT

public:
    // What the program holds for one client, at most.
    static constexpr qint64 kReadBufferBytes = 16 * 1024;
    static constexpr qint64 kPendingReplyBytes = 64 * 1024;

    // The session of a new client, told how to say that an answer that
    // waited is ready.
    using SessionFactory =
        std::function<std::unique_ptr<ClientSession>(std::function<void()> answerReady)>;

    ClientConnection(QTcpSocket* socket, const SessionFactory& makeSession,
                     QObject* parent = nullptr);

    // When the client last sent anything (or connected).
    std::chrono::steady_clock::time_point lastHeard() const { return m_lastHeard; }
    // Ends the connection at once.
    void drop();
    // Disconnected, and on its way out.
    bool isFinished() const { return m_finished; }

signals:
    void finished();

private:
    void onReadyRead();
    bool answer(const QByteArray& received);

    QTcpSocket* m_socket;
    std::unique_ptr<ClientSession> m_session;
    std::chrono::steady_clock::time_point m_lastHeard = std::chrono::steady_clock::now();
    bool m_finished = false;
};
