#include "ListeningSocket.h"

#include "SocketCalls.h"

#include <QTimer>

#include <chrono>

ListeningSocket::~ListeningSocket()
{
    close();
}

std::optional<QString> ListeningSocket::listen(const ListenAddress& address)
{
    close();
    auto listening = SocketCalls::listen(address.host, address.port);
    if (const auto* reason = std::get_if<std::string>(&listening)) {
        return QString::fromLocal8Bit(reason->c_str());
    }
    m_descriptor = std::get<qintptr>(listening);
    m_waiting = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    connect(m_waiting.get(), &QSocketNotifier::activated, this, &ListeningSocket::acceptWaiting);
    return std::nullopt;
}

void ListeningSocket::close()
{
    if (m_descriptor < 0) {
        return;
    }
    m_waiting.reset();
    SocketCalls::close(m_descriptor);
    m_descriptor = -1;
}

quint16 ListeningSocket::port() const
{
    return isListening() ? SocketCalls::localPort(m_descriptor) : 0;
}

void ListeningSocket::acceptWaiting()
{
    // Every connection waiting, as a receiver may close this one meanwhile.
    while (m_descriptor >= 0) {
        const qintptr connection = SocketCalls::accept(m_descriptor);
        if (connection == SocketCalls::kAcceptFailed) {
            // The connection stays waiting; asked again at once, it would
            // keep the event loop busy until the system has room.
            m_waiting->setEnabled(false);
            QTimer::singleShot(std::chrono::seconds(1), m_waiting.get(),
                               [notifier = m_waiting.get()] { notifier->setEnabled(true); });
            return;
        }
        if (connection < 0) {
            return;
        }
        emit connectionArrived(connection);
    }
}
