#include "ServerCommand.h"

#include "RemoteControl.h"
#include "RemoteControlText.h"
#include "SetCommand.h"

#include <QTextStream>

ServerCommand::ServerCommand(SerialPort& port, const SynthesizerSetup& setup, RemoteControl& server,
                             QTextStream& errors)
    : PortCommand(port, setup), m_server(server), m_errors(errors)
{
}

void ServerCommand::setEarlierFrequency(RigctlLineTarget::EarlierFrequency earlier)
{
    m_target.setEarlierFrequency(std::move(earlier));
}

std::optional<int> ServerCommand::start()
{
    const std::string shown = m_server.address().toStdString();
    const auto tell = [this](const std::string& text) {
        m_errors << "orlend: " << QString::fromStdString(text) << Qt::endl;
    };
    if (!m_server.isLoopback()) {
        tell(RemoteControlText::noAuthentication(shown));
    }
    if (const auto reason = m_server.listen(m_target)) {
        tell(RemoteControlText::cannotListen(shown, reason->toStdString()));
        return SetCommandStatus::kPortFailure;
    }
    tell(RemoteControlText::listening(shown));
    m_served = true;
    return std::nullopt;
}

void ServerCommand::finish()
{
    m_server.close();
    PortCommand::finish();
}
