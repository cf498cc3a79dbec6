#pragma once

#include <QString>

#include <optional>
#include <string>

// Where a server listens.
struct ListenAddress
{
    // Numeric, IPv4 or IPv6.
    std::string host = "127.0.0.1";
    quint16 port = 0; // 0: any free one, the system's choice

    // HOST:PORT, [IPv6]:PORT; the host alone for port 0.
    QString toString() const;
    // Whether only this machine can reach it.
    bool isLoopback() const;
};

// "" (the default, 127.0.0.1 and defaultPort), "PORT", "HOST:PORT" or
// "[IPv6]:PORT", where HOST is an address or a name the system resolves
// (localhost); nothing when the text is none of these.
std::optional<ListenAddress> parseListenAddress(const QString& text, quint16 defaultPort);
// "" (127.0.0.1), "HOST", "[IPv6]" or an IPv6 address, for a server whose
// ports are its own business; the port is left 0.
std::optional<ListenAddress> parseListenHost(const QString& text);
