#pragma once

#include "ClientSession.h"
#include "RecordMarking.h"
#include "RpcMessage.h"
#include "RpcProgram.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// One TCP connection's calls to a program, in order: records in, replies
// out, one call at a time, as the connection's session. While a call
// waits, it takes nothing of what follows; the server asks again (feed with
// nothing) when something may have changed, and once wakeAt() has come. A
// call may wait as long as its client asks, so the connection reads on
// meanwhile (a hang-up ends it at once) and may give way to a newcomer.
class RpcConnection : public ClientSession
{
public:
    using Clock = std::chrono::steady_clock;

    // The head of a call at its longest: xid, message type, RPC version,
    // program, version, procedure, then the credentials and the verifier,
    // each a flavour and at most 400 bytes (RFC 5531).
    static constexpr std::size_t kLongestCallHead = 6 * 4 + 2 * (4 + 4 + 400);
    // The record a program's call may come in, whose arguments are at most
    // longestArguments bytes: its head at its longest, and the marks of
    // fragments of 512 bytes on average (libtirpc sends fragments of
    // 64 KiB, pyvisa-py one).
    static constexpr std::size_t recordBound(std::size_t longestArguments)
    {
        const std::size_t message = kLongestCallHead + longestArguments;
        return message + 4 * (1 + message / 512);
    }

    // longestRecord: the bytes of a call's record at most, its marks
    // included; the connection is dropped past it.
    RpcConnection(RpcProgram program, std::size_t longestRecord,
                  std::function<Clock::time_point()> now = Clock::now);

    // The bytes that have come and are not yet taken, split anywhere: takes
    // them up to the end of the next call and serves it, adding the replies
    // ready so far, record-marked. Nothing is taken while a call waits. The
    // connection is to be dropped (closing) where the peer is not speaking
    // RPC, or broke a record's bound.
    Fed feed(std::string_view bytes, std::string& replies) override;
    bool wantsInput() const override { return !m_waiting; }
    // When the waiting call is to be asked again, if one waits.
    std::optional<Clock::time_point> wakeAt() const override;
    bool readsWhileWaiting() const override { return true; }
    Place place() const override { return Place::GivenUpWhenNeeded; }

private:
    struct Waiting
    {
        RpcCall call; // its arguments in m_record
        std::optional<RpcWait::For> waitingFor;
        Clock::time_point deadline;
    };
    // Whether the call could reply (it may wait instead).
    bool serve(std::string& replies);
    // Whether the record is served and the connection goes on.
    bool serveRecord(std::string& replies);

    RpcProgram m_program;
    std::function<Clock::time_point()> m_now;
    RecordReader m_records;
    // The record of the call being served.
    std::string m_record;
    std::optional<Waiting> m_waiting;
};
