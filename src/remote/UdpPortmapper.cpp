/*
 * Answers portmapper calls that arrive as UDP datagrams, from the event loop. listen() binds the
 * endpoint and puts a notifier on each descriptor it has; a notifier that fires runs
 * answerWaiting(), which reads, decodes and answers what has queued up. The mappings are asked for
 * anew for each call that is not denied, so a reply shows them as they are then.
 */
#include "UdpPortmapper.h"

#include <array>

namespace {

// A UDP datagram at most; what the portmapper is asked fits in far less.
constexpr qint64 kLongestDatagram = 64 * 1024;
// Datagrams answered at one turn of the event loop, so that a flood does
// not hold the rest of the program up.
constexpr int kDatagramsATurn = 64;

} // namespace

UdpPortmapper::UdpPortmapper(Mappings mappings, QObject* parent)
    : QObject(parent), m_mappings(std::move(mappings))
{
}

UdpPortmapper::~UdpPortmapper()
{
    close();
}

std::optional<QString> UdpPortmapper::listen(const std::string& numericHost, quint16 port)
{
    close();
    auto bound = SocketCalls::bindDatagram(numericHost, port);
    if (const auto* reason = std::get_if<std::string>(&bound)) {
        return QString::fromStdString(*reason);
    }
    m_endpoint = std::get<SocketCalls::DatagramEndpoint>(bound);
    for (const qintptr descriptor : {m_endpoint.descriptor, m_endpoint.broadcasts}) {
        if (descriptor < 0) {
            continue;
        }
        auto& waiting = m_waiting.emplace_back(
            std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read));
        connect(waiting.get(), &QSocketNotifier::activated, this,
                [this, descriptor] { answerWaiting(descriptor); });
    }
    return std::nullopt;
}

void UdpPortmapper::close()
{
    // Notifiers go first: they must not watch a descriptor that is already closed.
    m_waiting.clear();
    SocketCalls::close(m_endpoint);
}

void UdpPortmapper::answerWaiting(qintptr descriptor)
{
    // Static to keep 64 KiB off the stack. All instances share it, so they must answer on one
    // thread.
    static std::array<char, kLongestDatagram> datagram;
    // What is left over makes the notifier fire again: of 100 datagrams waiting, 64 are taken now
    // and 36 at a later turn.
    for (int turn = 0; turn < kDatagramsATurn; ++turn) {
        SocketCalls::PeerAddress from;
        const qint64 got =
            SocketCalls::receiveDatagram(descriptor, datagram.data(), kLongestDatagram, from);
        if (got < 0) {
            return;
        }
        const RpcReading reading =
            readRpcCall(std::string_view(datagram.data(), static_cast<std::size_t>(got)));
        // An empty datagram is skipped like garbage, not taken for the end of the queue.
        if (got == 0 || reading.kind == RpcReading::Kind::Garbage) {
            continue;
        }
        const std::string reply = reading.kind == RpcReading::Kind::Denied
                                      ? reading.reply
                                      : Portmapper::reply(reading.call, m_mappings());
        SocketCalls::sendDatagram(m_endpoint, reply.data(), static_cast<qint64>(reply.size()),
                                  from);
    }
}
