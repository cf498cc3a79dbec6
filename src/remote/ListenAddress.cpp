/*
 * Turns a server's listen setting into a numeric host and port, and back into text. Both parsers
 * strip IPv6 brackets and pass the host through SocketCalls::numericHost, and the plain text tests
 * for IPv6 and loopback rely on that numeric form. A host or port that doesn't parse makes the
 * whole result nothing, with no fallback to the defaults.
 */
#include "ListenAddress.h"

#include "SocketCalls.h"

namespace {

std::optional<quint16> portNumber(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // A written 0 is refused, so parseListenAddress yields port 0 only from defaultPort.
    if (!ok || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<quint16>(port);
}

bool isIPv6(const std::string& host)
{
    return host.find(':') != std::string::npos;
}

} // namespace

QString ListenAddress::toString() const
{
    const QString shown = QString::fromStdString(host);
    if (port == 0) {
        return shown; // a server whose ports are its own business
    }
    return QStringLiteral("%1:%2")
        .arg(isIPv6(host) ? QStringLiteral("[%1]").arg(shown) : shown)
        .arg(port);
}

bool ListenAddress::isLoopback() const
{
    // The resolver's numeric forms: 127.0.0.0/8, ::1, and IPv4's loopback
    // mapped into IPv6.
    return host.starts_with("127.") || host == "::1" || host.starts_with("::ffff:127.");
}

std::optional<ListenAddress> parseListenHost(const QString& text)
{
    ListenAddress listen;
    QString host = text;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    if (host.isEmpty()) {
        // Empty text keeps the default host, while "[]" is empty only once its brackets are gone
        // and is refused.
        return text.isEmpty() ? std::optional(listen) : std::nullopt;
    }
    const auto numeric = SocketCalls::numericHost(host.toStdString());
    if (!numeric) {
        return std::nullopt;
    }
    listen.host = *numeric;
    return listen;
}

std::optional<ListenAddress> parseListenAddress(const QString& text, quint16 defaultPort)
{
    ListenAddress listen;
    listen.port = defaultPort;
    if (text.isEmpty()) {
        return listen;
    }
    // An IPv6 host has colons of its own, so the last one marks the port: "[::1]:4532" gives 4532
    // and "::1". Without a colon the text must be a port.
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
        // ":4532" names no host and is refused.
        const auto numeric =
            host.isEmpty() ? std::nullopt : SocketCalls::numericHost(host.toStdString());
        if (!numeric) {
            return std::nullopt;
        }
        listen.host = *numeric;
    }
    return listen;
}
