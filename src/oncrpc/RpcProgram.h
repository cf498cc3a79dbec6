#pragma once

#include "RpcMessage.h"

#include <chrono>
#include <functional>
#include <string>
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
