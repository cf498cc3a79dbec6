#pragma once

#include "RigctlSession.h"

#include <QObject>

class QTcpSocket;
class RigctlTarget;

// One client of the remote-control server. It reads what has arrived, never
// waits, and is dropped when it lets its replies pile up unread.
class RigctlConnection final : public QObject
{
    Q_OBJECT

public:
    // What the program holds for one client, at most.
    static constexpr qint64 kReadBufferBytes = 16 * 1024;
    static constexpr qint64 kPendingReplyBytes = 64 * 1024;

    RigctlConnection(QTcpSocket* socket, RigctlTarget& target, QObject* parent = nullptr);

signals:
    void finished();

private:
    void onReadyRead();

    QTcpSocket* m_socket;
    RigctlSession m_session;
};
