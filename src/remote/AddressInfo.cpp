/*
 * Turns hosts into socket addresses and numeric text through the system's resolver, and tells
 * which port a socket is bound to. A failure comes back as an empty AddressInfo, nothing or port
 * 0, without its reason.
 */
#include "AddressInfo.h"
#include "SocketCalls.h"

AddressInfo resolveStream(const std::string& host, const char* service, int flags)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), service, &hints, &found) != 0) {
        return AddressInfo();
    }
    return AddressInfo(found);
}

AddressInfo bindingAddress(const std::string& numericHost, unsigned short port)
{
    // The numeric flags rule out a name lookup, so a host name gives an empty result without a
    // wait for the network.
    return resolveStream(numericHost, std::to_string(port).c_str(),
                         AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE);
}

namespace SocketCalls {

std::optional<std::string> numericHost(const std::string& host)
{
    const AddressInfo found = resolveStream(host, nullptr, 0);
    if (!found) {
        return std::nullopt;
    }
    // The first IPv4 address wins wherever it stands in the list; without one, the resolver's
    // first answer stays chosen.
    const addrinfo* chosen = found.get();
    for (const addrinfo* each = found.get(); each; each = each->ai_next) {
        if (each->ai_family == AF_INET) {
            chosen = each;
            break;
        }
    }
    char text[NI_MAXHOST];
    if (::getnameinfo(chosen->ai_addr, static_cast<socklen_t>(chosen->ai_addrlen), text,
                      sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) {
        return std::nullopt;
    }
    return std::string(text);
}

quint16 localPort(qintptr listening)
{
    // Large enough for either family; ss_family then tells which structure holds the port, kept
    // there in network byte order.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(static_cast<decltype(::socket(0, 0, 0))>(listening),
                      reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

} // namespace SocketCalls
