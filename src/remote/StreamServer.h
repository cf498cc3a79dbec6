#pragma once

#include <QTcpServer>

// Qt's listening socket, handing each connection on as its descriptor, for
// a StreamSocket to read.
class StreamServer final : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

signals:
    void connectionArrived(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { emit connectionArrived(descriptor); }
};
