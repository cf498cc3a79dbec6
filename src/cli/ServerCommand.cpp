/*
 * Opens the requested servers in order and keeps the program running while they serve. start()
 * gives an exit status only when one cannot listen; otherwise it returns nothing and the event
 * loop carries on. finish() closes the servers in either case.
 */
#include "ServerCommand.h"

#include "ExitStatus.h"
#include "RemoteControlText.h"
#include "RemoteServer.h"

#include <QTextStream>

ServerCommand::ServerCommand(std::vector<ServerToListen> servers, QTextStream& errors)
    : m_servers(std::move(servers)), m_errors(errors)
{
}

bool ServerCommand::listen(const ServerToListen& server)
{
    const std::string shown = server.address.toString().toStdString();
    const auto tell = [this](const std::string& text) {
        m_errors << "orlend: " << QString::fromStdString(text) << Qt::endl;
    };
    if (!server.address.isLoopback()) {
        tell(RemoteControlText::noAuthentication(server.kind, shown));
    }
    if (const auto reason = server.server.listen(server.address)) {
        tell(RemoteControlText::cannotServe(server.kind, shown, reason->toStdString()));
        return false;
    }
    tell(RemoteControlText::listening(server.kind, shown));
    return true;
}

std::optional<int> ServerCommand::start()
{
    for (const ServerToListen& server : m_servers) {
        if (!listen(server)) {
            return ExitStatus::kCannotListen; // finish() closes those listening
        }
    }
    // Reached only once every server listens: if the second of two fails, served() stays false
    // although the first was open for a moment.
    m_served = true;
    return std::nullopt;
}

void ServerCommand::finish()
{
    // Every client ended before the port closes under them.
    for (const ServerToListen& server : m_servers) {
        server.server.close();
    }
}
