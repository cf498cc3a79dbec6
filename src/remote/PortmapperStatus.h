#pragma once

#include <cstdint>
#include <string>

// Where ONC RPC clients find the program a portmapper service maps, as
// things stand: what the user is told, in the window and the journal.
struct PortmapperStatus
{
    enum class State
    {
        // No program is mapped.
        Unmapped,
        // rpcbind is asked; its answer is awaited.
        Asking,
        // Registered with the system's portmapper (rpcbind).
        SystemPortmapper,
        // Its own portmapper listens on port 111.
        OwnPortmapper,
        // Neither, and why: its own could not listen (problem says why).
        PortmapperRefused,
        // rpcbind maps the program to another program that is alive
        // (heldPort), whose mapping is left alone.
        HeldByAnother,
        // rpcbind keeps the mapping of a program that has ended (heldPort,
        // heldOwner), which this user may not remove.
        StaleOfAnotherUser,
        // rpcbind did not answer in time.
        RpcbindSilent,
        // rpcbind refused the mapping.
        RpcbindRefused,
    };
    State state = State::Unmapped;
    std::string problem;
    std::uint16_t heldPort = 0;
    std::string heldOwner;

    bool operator==(const PortmapperStatus&) const = default;
};
