#pragma once

#include "PortFailure.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The serial port as the program uses it, under the communications
// control's names. What arrives is kept, bounded, for the caller to take; a
// caller that never takes it (the DDS frame's, which waits for no reply) is
// told of the overflow once and keeps no more than InBufferSize().
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    virtual void setCommPort(std::int16_t portNumber) = 0;
    // The device to open instead of CommPort's own ("" for CommPort's):
    // a path such as /dev/ttyUSB0, or COM7 on Windows. Takes effect at the
    // next opening.
    virtual void setDevice(std::string device) = 0;
    // The device that opening uses, as the user would name it.
    virtual std::string device() const = 0;
    // "baud,parity,data bits,stop bits", e.g. "9600,n,8,1".
    virtual void setSettings(std::string_view settings) = 0;
    // The receive event (comEvReceive) comes when bytes arrive and the
    // receive buffer then holds at least this many; 0 asks for none.
    virtual void setRThreshold(std::int16_t count) = 0;
    virtual void setSThreshold(std::int16_t count) = 0;

    virtual bool PortOpen() const = 0;
    // Opening says why it failed; closing cannot fail. Closing gives bytes
    // still queued the short time they need to leave, then drops the rest.
    virtual std::optional<PortFailure> setPortOpen(bool open) = 0;

    // Room in the transmit queue, so that a caller can put a whole command
    // on the line or none of it. The count is of what has not left the
    // port yet, in the program's queue and the driver's; once the port is
    // closed (or its device lost), of what of that opening never left.
    virtual int OutBufferSize() const = 0;
    virtual int OutBufferCount() const = 0;
    // Queues the text's bytes, one byte per character, all or none.
    virtual void setOutput(std::string_view bytes) = 0;
    // Waits until everything queued has left the port, for as long as the
    // queued bytes take on the line plus a margin (a second at the most).
    // False when the line did not take it in that time: what is left is
    // then dropped, so that no part of a frame goes out later.
    virtual bool drainOutput() = 0;
    // Drops whatever is queued and has not left yet.
    virtual void discardOutput() = 0;

    // What has arrived and not been taken, up to InBufferSize() bytes: what
    // comes while it is full is dropped, and told once (comEventRxOver)
    // until it is next taken from or discarded. Opening starts it empty.
    virtual int InBufferSize() const = 0;
    virtual int InBufferCount() const = 0;
    // Takes everything kept, in order of arrival, one byte per character.
    // What came before the device was lost stays to be taken.
    virtual std::string Input() = 0;
    // Drops what has arrived and not been taken, in the program and the
    // driver: what a command's reply is read from then begins after it.
    virtual void discardInput() = 0;

    // OnComm: called on the window's thread for every line event; the
    // event's code is CommEvent() while the handler runs.
    virtual void setOnComm(std::function<void()> handler) = 0;
    virtual std::int16_t CommEvent() const = 0;
};
