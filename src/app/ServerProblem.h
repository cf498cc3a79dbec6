#pragma once

#include "RemoteControlLoader.h"
#include "RemoteControlText.h"

#include <string>

// What the user is told when a server cannot be had: its module is missing,
// or its address is none.
template <typename Control>
std::string whyNoServer(const ServerLoad<Control>& load, const RemoteControlText::Server& kind,
                        const QString& listenText)
{
    if (const auto* missing = std::get_if<RemoteControlMissing>(&load)) {
        return RemoteControlText::moduleMissing(kind, missing->reason.toStdString());
    }
    return RemoteControlText::badAddress(kind, listenText.toStdString());
}
