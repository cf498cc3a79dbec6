#pragma once

#include "RpcbindRegistration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The mapping of one program's version with the system's own portmapper,
// where one runs (rpcbind on Linux; Windows has none), kept by a thread of
// its own: rpcbind, however slow or stopped, never holds the event loop.
// Told what is wanted, it returns at once; the thread makes it so, the
// newest wish winning over those it has not begun, and tells each outcome.
class SystemPortmapper
{
public:
    using Outcome = RpcbindRegistration::Outcome;
    // On the thread: the outcome of the wish want() numbered.
    using Told = std::function<void(unsigned wish, const Outcome& outcome)>;

    // Whether one runs here (its socket is there).
    static bool runs();

    SystemPortmapper(std::uint32_t program, std::uint32_t version, Told told);
    // The mapping goes, if it holds one: rpcbind is waited on a few seconds
    // at most, whatever it does.
    ~SystemPortmapper();
    SystemPortmapper(const SystemPortmapper&) = delete;
    SystemPortmapper& operator=(const SystemPortmapper&) = delete;

    // Mapped to this TCP address from now on, or to none: the wish's
    // number, which its outcome comes with.
    unsigned want(std::optional<Rpcbind::TcpAddress> address);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};
