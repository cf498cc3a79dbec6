#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <memory>
#include <string>

// The system resolver's answer, the same call on both platforms.
struct AddressInfoFree
{
    void operator()(addrinfo* info) const { ::freeaddrinfo(info); }
};
using AddressInfo = std::unique_ptr<addrinfo, AddressInfoFree>;

// The stream addresses of host and service (null for none), as flags
// (AI_...) ask; empty when there are none.
AddressInfo resolveStream(const std::string& host, const char* service, int flags);
// Where a server binds: a numeric host and a port; empty when it is none.
AddressInfo bindingAddress(const std::string& numericHost, unsigned short port);
