#pragma once

#include "RigctlSession.h"

#include <QObject>

#include <chrono>

class QTcpSocket;
class RigctlTarget;

// One client of the remote-control server. It reads what has arrived, a line
// at a time, never waits, and is dropped when it lets its replies pile up
// unread.
class RigctlConnection final : public QObject
{
    Q_OBJECT

public:
    // What the program holds for one client, at most.
    static constexpr qint64 kReadBufferBytes = 16 * 1024;
    static constexpr qint64 kPendingReplyBytes = 64 * 1024;

    RigctlConnection(QTcpSocket* socket, RigctlTarget& target, QObject* parent = nullptr);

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
    RigctlSession m_session;
    std::chrono::steady_clock::time_point m_lastHeard = std::chrono::steady_clock::now();
    bool m_finished = false;
};
