#pragma once

#include "LineServer.h"
#include "ScpiInstrument.h"

#include <string>

// The lab instruments' server: SCPI over a raw TCP socket, as test scripts
// reach a signal generator on port 5025.
class ScpiServer final : public LineServer
{
public:
    // identity: what *IDN? answers.
    ScpiServer(ScpiTarget& target, std::string identity, QObject* parent = nullptr);

private:
    // One instrument, whichever client talks to it.
    ScpiInstrument m_instrument;
};
