#pragma once

#include "LineServer.h"
#include "ScpiInstrument.h"
#include "ThreadedScpiTarget.h"

#include <memory>
#include <string>

struct ServingLock;

// The lab instruments' server: SCPI over a raw TCP socket, as test scripts
// reach a signal generator on port 5025. Each client is served on a thread
// of its own, as a plain instrument server answers: a query that needs
// nothing of the line (the status, the error queue, the settings) costs
// its read and its answer, and no turn of the event loop.
class ScpiServer final : public LineServer
{
public:
    // identity: what *IDN? answers.
    ScpiServer(ScpiTarget& target, std::string identity, QObject* parent = nullptr);
    ~ScpiServer() override;

    void close() override;

private:
    std::shared_ptr<ServingLock> m_serving;
    ThreadedScpiTarget m_line;
    // One instrument, whichever client talks to it.
    ScpiInstrument m_instrument;
};
