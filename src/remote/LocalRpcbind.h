#pragma once

#include "RpcbindRegistration.h"

#include <atomic>

// The system's rpcbind through its local socket, where it takes the
// caller's user from the socket itself, and the programs its mappings name
// on their TCP ports: each exchange a connection of its own, non-blocking
// and bounded in time (two seconds for rpcbind, one for a program).
class LocalRpcbind final : public RpcbindPeer
{
public:
    // Where rpcbind listens for local calls (libtirpc's _PATH_RPCBINDSOCK).
    static constexpr const char* kSocket = "/run/rpcbind.sock";

    // givenUp: once set, no exchange starts (none: each is made).
    explicit LocalRpcbind(const std::atomic<bool>* givenUp = nullptr) : m_givenUp(givenUp) {}

    Answer ask(const std::string& call, std::string& reply) override;
    Probe probe(const Rpcbind::Mapping& where, const std::string& call,
                std::string& reply) override;

private:
    bool givenUp() const { return m_givenUp && m_givenUp->load(); }

    const std::atomic<bool>* m_givenUp;
};
