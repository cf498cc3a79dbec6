#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// Where the remote-control server listens.
struct ListenAddress
{
    static constexpr quint16 kDefaultPort = 4532; // rigctld's
    QHostAddress address{QHostAddress::LocalHost};
    quint16 port = kDefaultPort;

    QString toString() const;
};

// "" (the default, 127.0.0.1:4532), "PORT", "ADDR:PORT" or "[IPv6]:PORT";
// nothing when the text is none of these.
std::optional<ListenAddress> parseListenAddress(const QString& text);
