/*
 * Converts between a listening address and its text form, where the port follows the last colon
 * and a text without a colon is a port alone.
 */
#include "ListenAddress.h"

namespace {

std::optional<quint16> portNumber(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // The range is checked before narrowing: 70000 would otherwise become port 4464.
    if (!ok || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<quint16>(port);
}

} // namespace

QString ListenAddress::toString() const
{
    // IPv6 addresses contain colons themselves, so brackets set the host apart from the port.
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

std::optional<ListenAddress> parseListenAddress(const QString& text, quint16 defaultPort)
{
    ListenAddress listen;
    listen.port = defaultPort;
    if (text.isEmpty()) {
        return listen;
    }
    // For "[::1]:5025" the last colon leaves "[::1]" as host, which loses its brackets below, and
    // 5025 as port.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const auto port = portNumber(colon < 0 ? text : text.mid(colon + 1));
    if (!port) {
        return std::nullopt;
    }
    listen.port = *port;
    if (colon >= 0) {
        QString host = text.left(colon);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
            host = host.mid(1, host.size() - 2);
        }
        if (!listen.address.setAddress(host)) {
            return std::nullopt;
        }
    }
    return listen;
}
