#pragma once

#include "RecordMarking.h"
#include "RpcMessage.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What a program makes of a call: its reply, or to wait at most so long for
// something it needs (the lock, or an answer to read) before it is asked
// again with waitedLongEnough set, when it must reply.
struct RpcWait
{
    enum class For
    {
        Lock,
        Input,
    };
    For what;
    std::chrono::milliseconds atMost;
};
using RpcOutcome = std::variant<std::string, RpcWait>;
using RpcProgram = std::function<RpcOutcome(const RpcCall& call, bool waitedLongEnough)>;

// One connection's calls over TCP, in order: records in, replies out, one
// call at a time. While a call waits, what follows it stays unread; the
// caller asks again (feed with nothing) when something may have changed,
// and once wakeAt() has come.
class RpcChannel
{
public:
    using Clock = std::chrono::steady_clock;
    // The longest record a client may send, its marks included.
    static constexpr std::size_t kLongestRecord = 1024 * 1024;

    explicit RpcChannel(RpcProgram program, std::function<Clock::time_point()> now = Clock::now);

    // The bytes as they arrive, split anywhere; the replies ready so far are
    // added to replies, record-marked. True when the peer is not speaking
    // RPC, or broke a record's bound: the connection is to be dropped.
    bool feed(std::string_view bytes, std::string& replies);
    bool wantsInput() const { return !m_waiting; }
    // When the waiting call is to be asked again, if one waits.
    std::optional<Clock::time_point> wakeAt() const;

private:
    struct Waiting
    {
        RpcCall call; // its arguments in m_record
        std::optional<RpcWait::For> waitingFor;
        Clock::time_point deadline;
    };
    // Whether the call could reply (it may wait instead).
    bool serve(std::string& replies);

    RpcProgram m_program;
    std::function<Clock::time_point()> m_now;
    RecordReader m_records{kLongestRecord};
    // The record of the call being served.
    std::string m_record;
    std::optional<Waiting> m_waiting;
};
