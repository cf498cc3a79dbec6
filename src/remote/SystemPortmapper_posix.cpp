#include "SystemPortmapper.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

// Where rpcbind takes local registrations (libtirpc's _PATH_RPCBINDSOCK).
constexpr const char* kRpcbindSocket = "/var/run/rpcbind.sock";

// libtirpc, Debian's RPC library, opened the first time it is wanted:
// linked, it would bring Kerberos's libraries into every start of the
// program, whether it serves VXI-11 or not.
struct Tirpc
{
    int (*set)(unsigned long program, unsigned long version, int protocol, int port) = nullptr;
    int (*unset)(unsigned long program, unsigned long version) = nullptr;
};

const Tirpc* tirpc()
{
    static const Tirpc loaded = [] {
        Tirpc functions;
        if (void* library = ::dlopen("libtirpc.so.3", RTLD_NOW | RTLD_LOCAL)) {
            functions.set = reinterpret_cast<decltype(functions.set)>(::dlsym(library, "pmap_set"));
            functions.unset =
                reinterpret_cast<decltype(functions.unset)>(::dlsym(library, "pmap_unset"));
        }
        return functions;
    }();
    return loaded.set && loaded.unset ? &loaded : nullptr;
}

} // namespace

namespace SystemPortmapper {

bool registerTcp(std::uint32_t program, std::uint32_t version, std::uint16_t port)
{
    // Asked only where rpcbind has its socket: without it libtirpc would
    // ask port 111 instead, where the program's own portmapper may be.
    const Tirpc* library = ::access(kRpcbindSocket, F_OK) == 0 ? tirpc() : nullptr;
    if (!library) {
        return false;
    }
    library->unset(program, version);
    return library->set(program, version, IPPROTO_TCP, port) != 0;
}

void unregister(std::uint32_t program, std::uint32_t version)
{
    if (const Tirpc* library = tirpc()) {
        library->unset(program, version);
    }
}

} // namespace SystemPortmapper
