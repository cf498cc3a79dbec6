/*
 * Runs one or two network servers over one serial port, inside the event loop. start() opens the
 * servers asked for, all on the same m_target and so on the one pacer behind it; finish() closes
 * them again before the port.
 */
#include "ServerCommand.h"

#include "RemoteControl.h"
#include "RemoteControlText.h"
#include "SetCommand.h"

#include <QTextStream>

ServerCommand::ServerCommand(SerialPort& port, const SynthesizerSetup& setup, RemoteControl* rigctl,
                             ScpiControl* scpi, QTextStream& errors)
    : PortCommand(port, setup), m_rigctl(rigctl), m_scpi(scpi), m_errors(errors)
{
}

void ServerCommand::setEarlierFrequency(const LineTarget::EarlierFrequency& earlier)
{
    m_target.setEarlierFrequency(earlier);
}

template <typename Server, typename Target>
bool ServerCommand::listen(Server& server, Target& target, const RemoteControlText::Server& kind)
{
    const std::string shown = server.address().toStdString();
    const auto tell = [this](const std::string& text) {
        m_errors << "orlend: " << QString::fromStdString(text) << Qt::endl;
    };
    // Told before listening, so the warning stands ahead of the success or failure line.
    if (!server.isLoopback()) {
        tell(RemoteControlText::noAuthentication(kind, shown));
    }
    if (const auto reason = server.listen(target)) {
        tell(RemoteControlText::cannotListen(kind, shown, reason->toStdString()));
        return false;
    }
    tell(RemoteControlText::listening(kind, shown));
    return true;
}

std::optional<int> ServerCommand::start()
{
    if (m_rigctl && !listen(*m_rigctl, m_target, RemoteControlText::kRigctl)) {
        return SetCommandStatus::kPortFailure;
    }
    if (m_scpi && !listen(*m_scpi, m_target, RemoteControlText::kScpi)) {
        // Both or neither: when the second server cannot listen, the first is closed again before
        // the command gives up.
        if (m_rigctl) {
            m_rigctl->close();
        }
        return SetCommandStatus::kPortFailure;
    }
    // Reached only when no server asked for has failed, so served() stays false after a failed
    // start.
    m_served = true;
    return std::nullopt;
}

void ServerCommand::finish()
{
    for (NetworkServer* server :
         {static_cast<NetworkServer*>(m_rigctl), static_cast<NetworkServer*>(m_scpi)}) {
        if (server) {
            server->close();
        }
    }
    // Last, so that the servers are closed before the port they feed.
    PortCommand::finish();
}
