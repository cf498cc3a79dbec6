#pragma once

#include "ListenAddress.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <optional>

// A TCP server's listening socket on the event loop, handing each
// connection on as its descriptor, for a StreamSocket to read.
class ListeningSocket final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ListeningSocket() override;

    // Nothing when listening; otherwise the system's reason.
    std::optional<QString> listen(const ListenAddress& address);
    void close();
    bool isListening() const { return m_descriptor >= 0; }
    // The port it listens on (the system's choice for port 0).
    quint16 port() const;

signals:
    // A connected stream, which the receiver now owns.
    void connectionArrived(qintptr descriptor);

private:
    void acceptWaiting();

    qintptr m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_waiting;
};
