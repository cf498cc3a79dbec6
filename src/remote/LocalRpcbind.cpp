#include "LocalRpcbind.h"

#include "AddressInfo.h"
#include "RecordMarking.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRpcbindWait = std::chrono::seconds(2);
constexpr auto kProgramWait = std::chrono::seconds(1);
// rpcbind's dump of many mappings fits; no reply of a NULL call comes near.
constexpr std::size_t kLongestReply = 1024 * 1024;

// A descriptor closed with its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Whether the descriptor is ready for events (or has failed) before the
// deadline.
bool ready(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd watched{fd, events, 0};
        const int got = ::poll(&watched, 1, static_cast<int>(left));
        if (got >= 0 || errno != EINTR) {
            return got > 0;
        }
    }
}

enum class Connection
{
    Made,
    Silent,
    Refused,
};

Connection connectTo(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    if (::connect(fd, address, length) == 0) {
        return Connection::Made;
    }
    if (errno == EAGAIN) { // a local listener's queue is full: it is not reading
        return Connection::Silent;
    }
    if (errno != EINPROGRESS) {
        return Connection::Refused;
    }
    if (!ready(fd, POLLOUT, deadline)) {
        return Connection::Silent;
    }
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? Connection::Made : Connection::Refused;
}

// The call sent as a record, and the reply's record read: whether it came
// before the deadline (empty where the peer closed or broke the record).
bool exchange(int fd, const std::string& call, std::string& reply, Clock::time_point deadline)
{
    reply.clear();
    const std::string record = markedRecord(call);
    for (std::size_t sent = 0; sent < record.size();) {
        if (!ready(fd, POLLOUT, deadline)) {
            return false;
        }
        const ssize_t wrote = ::send(fd, record.data() + sent, record.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno != EAGAIN && errno != EINTR) {
            return true;
        }
        sent += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
    }
    RecordReader records(kLongestReply);
    char buffer[4096];
    for (;;) {
        if (!ready(fd, POLLIN, deadline)) {
            return false;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        // What comes after the reply is none of this call's.
        std::string_view bytes(buffer, static_cast<std::size_t>(got));
        while (!bytes.empty() && !records.broken()) {
            bytes.remove_prefix(records.take(bytes));
            if (records.next(reply)) {
                return true;
            }
        }
        if (records.broken()) {
            return true;
        }
    }
}

enum class Conversation
{
    Replied,
    Silent,
    Refused,
};

// Connected to the address, the call sent and its reply read, within wait.
Conversation converse(int fd, const sockaddr* address, socklen_t length, const std::string& call,
                      std::string& reply, Clock::duration wait)
{
    const auto deadline = Clock::now() + wait;
    switch (connectTo(fd, address, length, deadline)) {
    case Connection::Refused:
        return Conversation::Refused;
    case Connection::Silent:
        return Conversation::Silent;
    case Connection::Made:
        break;
    }
    return exchange(fd, call, reply, deadline) ? Conversation::Replied : Conversation::Silent;
}

// A mapping's host, as a client on this machine reaches it: the wildcard
// is the loopback.
std::string reachableHost(const std::string& host)
{
    if (host == "0.0.0.0") {
        return "127.0.0.1";
    }
    return host == "::" ? "::1" : host;
}

} // namespace

RpcbindPeer::Answer LocalRpcbind::ask(const std::string& call, std::string& reply)
{
    if (givenUp()) {
        return Answer::Unsent;
    }
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, kSocket, sizeof address.sun_path - 1);
    switch (converse(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address,
                     call, reply, kRpcbindWait)) {
    case Conversation::Replied:
        return Answer::Replied;
    case Conversation::Silent:
        return Answer::Silent;
    case Conversation::Refused:
        break;
    }
    return Answer::Unsent;
}

RpcbindPeer::Probe LocalRpcbind::probe(const Rpcbind::Mapping& where, const std::string& call,
                                       std::string& reply)
{
    // Given up, nothing is known: as a program that did not answer.
    if (givenUp()) {
        return Probe::Silent;
    }
    const auto endpoint = Rpcbind::hostAndPort(where.address);
    const AddressInfo found =
        endpoint ? bindingAddress(reachableHost(endpoint->host), endpoint->port) : AddressInfo();
    if (!found) {
        return Probe::Refused;
    }
    const Descriptor socket(
        ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    switch (converse(socket.get(), found->ai_addr, found->ai_addrlen, call, reply, kProgramWait)) {
    case Conversation::Replied:
        return Probe::Replied;
    case Conversation::Silent:
        return Probe::Silent;
    case Conversation::Refused:
        break;
    }
    return Probe::Refused;
}
