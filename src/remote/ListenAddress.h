#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// Where a server listens.
struct ListenAddress
{
    static constexpr quint16 kRigctlPort = 4532; // rigctld's
    static constexpr quint16 kScpiPort = 5025;   // SCPI's raw socket, as instruments have it
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = kRigctlPort;

    QString toString() const;
};

// "" (the default, 127.0.0.1 and defaultPort), "PORT", "ADDR:PORT" or
// "[IPv6]:PORT"; nothing when the text is none of these.
std::optional<ListenAddress> parseListenAddress(const QString& text,
                                                quint16 defaultPort = ListenAddress::kRigctlPort);
