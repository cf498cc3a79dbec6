#include "SystemPortmapper.h"

// rpc.h first: the others need what it declares.
#include <rpc/rpc.h>

#include <rpc/pmap_clnt.h>
#include <unistd.h>

namespace SystemPortmapper {

bool registerTcp(std::uint32_t program, std::uint32_t version, std::uint16_t port)
{
    // Asked only where rpcbind has its socket: without it libtirpc would
    // ask port 111 instead, where the program's own portmapper may be.
    if (::access(_PATH_RPCBINDSOCK, F_OK) != 0) {
        return false;
    }
    ::pmap_unset(program, version);
    return ::pmap_set(program, version, IPPROTO_TCP, port);
}

void unregister(std::uint32_t program, std::uint32_t version)
{
    ::pmap_unset(program, version);
}

} // namespace SystemPortmapper
