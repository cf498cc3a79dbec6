/*
 * Notes the requests made of the port and plays the device's side of the line. setOutput() logs
 * the bytes and sets a timer for the next scripted reply; receive() then puts that reply in the
 * buffer and tells the handler through raiseEvent(). A reply has to be queued before the Output it
 * answers, and the port must be open when it arrives, or its bytes are dropped.
 */
#include "FakeSerialPort.h"

#include "CommEvents.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>

void FakeSerialPort::setCommPort(std::int16_t portNumber)
{
    log->push_back("CommPort=" + std::to_string(portNumber));
}

void FakeSerialPort::setDevice(std::string device)
{
    log->push_back("Device=" + device);
    m_device = std::move(device);
}

void FakeSerialPort::setSettings(std::string_view settings)
{
    log->push_back("Settings=" + std::string(settings));
}

void FakeSerialPort::setRThreshold(std::int16_t count)
{
    log->push_back("RThreshold=" + std::to_string(count));
    rThreshold = count;
}

void FakeSerialPort::setSThreshold(std::int16_t count)
{
    log->push_back("SThreshold=" + std::to_string(count));
}

std::optional<PortFailure> FakeSerialPort::setPortOpen(bool wanted)
{
    log->push_back(wanted ? "PortOpen=true" : "PortOpen=false");
    if (wanted && nextOpenFailure) {
        // A failed opening leaves open and the received bytes as they were, but it is already in
        // the log, so openings() counts it.
        const PortFailure failure = *nextOpenFailure;
        nextOpenFailure.reset();
        return failure;
    }
    if (!wanted && lineTakesData) {
        outBufferCount = 0; // closing lets what is queued leave
    }
    if (wanted) {
        m_received.clear();
    }
    open = wanted;
    return std::nullopt;
}

void FakeSerialPort::setOutput(std::string_view bytes)
{
    std::string call = "Output";
    for (const char byte : bytes) {
        char hex[4];
        // Where char is signed, the cast keeps a byte such as 0xFF from printing as FFFFFFFF. A
        // space, two digits and the terminator fill the 4 characters.
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(byte));
        call += hex;
    }
    log->push_back(call);
    m_output += bytes;
    if (holdsOutput) {
        outBufferCount += static_cast<int>(bytes.size());
    }
    if (!replies.empty()) {
        const Reply reply = replies.front();
        replies.pop_front();
        // The reply is captured by value, as its place in the queue is already gone.
        QTimer::singleShot(reply.afterMs, &m_context, [this, reply] { receive(reply.bytes); });
    }
}

bool FakeSerialPort::drainOutput()
{
    log->push_back("Drain");
    if (lineTakesData) {
        outBufferCount = 0;
    }
    return lineTakesData;
}

void FakeSerialPort::discardOutput()
{
    log->push_back("Discard");
    outBufferCount = 0;
}

void FakeSerialPort::discardInput()
{
    log->push_back("DiscardInput");
    m_received.clear();
}

void FakeSerialPort::receive(std::string_view bytes)
{
    if (!open) {
        return;
    }
    const ReceiveBuffer::Kept kept = m_received.keep(bytes);
    if (kept.overflowed) {
        raiseEvent(CommEvents::comEventRxOver);
    }
    // A full buffer that keeps nothing raises the overflow alone; bytes kept in part can raise
    // both, the overflow first.
    if (kept.any && m_received.reaches(rThreshold)) {
        raiseEvent(CommEvents::comEvReceive);
    }
}

std::string FakeSerialPort::output() const
{
    return m_output;
}

std::vector<std::string> FakeSerialPort::outputCalls() const
{
    std::vector<std::string> outputs;
    std::copy_if(log->begin(), log->end(), std::back_inserter(outputs),
                 [](const std::string& call) { return call.starts_with("Output"); });
    return outputs;
}

int FakeSerialPort::openings() const
{
    return static_cast<int>(std::count(log->begin(), log->end(), "PortOpen=true"));
}

void FakeSerialPort::raiseEvent(std::int16_t event)
{
    // Set first, as the handler asks CommEvent() what happened.
    commEvent = event;
    if (onComm) {
        onComm();
    }
}
