// Remote control against the line: how soon a set reaches the line, how
// much of the line's 120 frames a second a flood of sets gets, and SCPI's
// query round trips and set-to-line latency.
//
//   orlend_remote_bench
#include "FrameScanner.h"
#include "LineTarget.h"
#include "ProtocolServer.h"
#include "PseudoTerminal.h"
#include "RigctlSessions.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "SynthesizerLine.h"
#include "SystemSerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Negative when to lies before from; flood relies on this and cuts such a result to 0.
double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The program's remote control on the line, on a pseudo-terminal.
struct Rig
{
    // The members are built from the top down, each from those above it: the port's path from pty,
    // the target from the line's pacer, the servers from the target. They are destroyed in the
    // reverse order, so nothing outlives what it refers to.
    PseudoTerminal pty;
    SynthesizerLine line{
        std::make_unique<SystemSerialPort>([this](std::int16_t) { return pty.slavePath(); })};
    LineTarget target{line.pacer()};
    ProtocolServer server{rigctlSessions(target)};
    ScpiInstrument instrument{target, "orlend,bench,0,0"};
    ProtocolServer scpi{scpiConversations(instrument, ScpiSession::scpiAlone())};
    FrameScanner scanner;
    // Each whole frame's frequency with the time turn() took it from the pseudo-terminal, oldest
    // first.
    std::vector<std::pair<Clock::time_point, std::int32_t>> frames;
    std::size_t ignored = 0;

    Rig()
    {
        // Port 0 lets the system choose a free port for each server; clients ask serverPort() for
        // it.
        ListenAddress address;
        address.port = 0;
        server.listen(address);
        scpi.listen(address);
    }

    // Runs the event loop once and takes what reached the line.
    void turn()
    {
        // Handles what is pending, for about 1 ms at most, and does not wait for more. Callers
        // therefore repeat turn() in a busy loop, which keeps the arrival times close.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        pollfd ready{pty.masterFd(), POLLIN, 0};
        if (::poll(&ready, 1, 0) != 1) {
            return;
        }
        const std::string bytes = pty.drainMaster();
        for (const auto& found : scanner.feed(bytes)) {
            if (const auto* frame = std::get_if<FrameScanner::Frame>(&found)) {
                frames.emplace_back(Clock::now(), frame->frequencyHz);
            } else {
                ignored += std::get<FrameScanner::IgnoredBytes>(found).count;
            }
        }
    }
};

// A blocking client socket. The kernel completes the connection from the listening queue, so this
// returns before the server has accepted it, even when both are in one thread as in
// setToFirstByte.
int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Without this, Nagle's algorithm could hold back a short line while an earlier one is
    // unacknowledged, and that delay would be charged to the server.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

void sendLine(int fd, const std::string& line)
{
    // MSG_NOSIGNAL turns a send on a closed connection into an error return; otherwise SIGPIPE
    // would end the whole program.
    [[maybe_unused]] const ssize_t sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
}

// A set's text, for the protocol the client speaks.
using SetText = std::string (*)(std::int32_t hertz);

std::string rigctlSet(std::int32_t hertz)
{
    return "F " + std::to_string(hertz) + "\n";
}

std::string scpiSet(std::int32_t hertz)
{
    return "FREQ " + std::to_string(hertz) + "\n";
}

// Times one set at a time, from before its send until its whole frame has been scanned. Client and
// servers share this thread, so the client must not block: the loop has to go on calling turn().
void setToFirstByte(int samples, bool scpi)
{
    Rig rig;
    const int client = connectTo(scpi ? rig.scpi.serverPort() : rig.server.serverPort());
    const SetText set = scpi ? scpiSet : rigctlSet;
    std::vector<double> latencies;
    for (int i = 0; i < samples; ++i) {
        // An idle line: well past the last frame's time.
        const auto quiet = Clock::now() + std::chrono::milliseconds(20);
        // Turning during the pause also takes in late frames, so that they are counted in before
        // and not mistaken for the next set's.
        while (Clock::now() < quiet) {
            rig.turn();
        }
        const std::size_t before = rig.frames.size();
        const auto start = Clock::now();
        // The frequency differs each time, so no set merely repeats the one before.
        sendLine(client, set(1000000 + i));
        while (rig.frames.size() == before) {
            rig.turn();
        }
        latencies.push_back(msBetween(start, rig.frames.back().first));
        char reply[64];
        // Clears away whatever reply has come. MSG_DONTWAIT is needed because a blocking read
        // would stop the server in this same thread; a reply still on its way is left for a later
        // round.
        [[maybe_unused]] const ssize_t got = ::recv(client, reply, sizeof reply, MSG_DONTWAIT);
    }
    ::close(client);
    std::sort(latencies.begin(), latencies.end());
    std::printf("%s set to its frame at the line, idle line (%d sets): median %.3f ms, "
                "p99 %.3f ms\n",
                scpi ? "SCPI" : "Remote", samples, latencies[latencies.size() / 2],
                latencies[latencies.size() * 99 / 100]);
}

// A client asking *IDN? as soon as the answer before has come, as
// lxi benchmark does.
void scpiQueryRoundTrips(int queries)
{
    Rig rig;
    std::atomic<bool> done{false};
    const quint16 port = rig.scpi.serverPort();
    double seconds = 0;
    // The client has its own thread, where it may block on each answer while this one runs the
    // server. It gets the port as a copied number and does not touch the rig.
    std::thread client([&] {
        const int fd = connectTo(port);
        const auto start = Clock::now();
        for (int i = 0; i < queries; ++i) {
            sendLine(fd, "*IDN?\n");
            char reply[64];
            // An answer may arrive in pieces, so reading goes on until its last byte is the
            // newline.
            for (std::size_t got = 0; got == 0 || reply[got - 1] != '\n';) {
                const ssize_t count = ::recv(fd, reply + got, sizeof reply - got, 0);
                if (count <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(count);
            }
        }
        // Written before done and read after join(), so a plain double is enough.
        seconds = msBetween(start, Clock::now()) / 1000.0;
        ::close(fd);
        done = true;
    });
    while (!done) {
        rig.turn();
    }
    client.join();
    std::printf("SCPI query round trips (*IDN?, one client, %d queries): %.0f a second\n", queries,
                queries / seconds);
}

void flood(int sets)
{
    Rig rig;
    std::atomic<bool> done{false};
    Clock::time_point lastAnswered;
    const quint16 port = rig.server.serverPort();
    // A client that sets as fast as the server answers, as Hamlib does.
    std::thread client([&] {
        const int fd = connectTo(port);
        for (int i = 0; i < sets; ++i) {
            sendLine(fd, "F " + std::to_string(2000000 + i) + "\n");
            char reply[16];
            // Reads exactly 7 bytes, the length of "RPRT 0" and its newline, so that each set
            // waits for its own answer. An error or a closed connection adds 7 and so ends the
            // loop.
            for (std::size_t got = 0; got < 7;) {
                const ssize_t count = ::recv(fd, reply + got, 7 - got, 0);
                got += count > 0 ? static_cast<std::size_t>(count) : 7;
            }
        }
        lastAnswered = Clock::now();
        ::close(fd);
        done = true;
    });
    while (!done) {
        rig.turn();
    }
    client.join();
    const auto stopped = Clock::now();
    // Gives frames still on their way another 200 ms, about 24 frame times at 120 a second, so
    // that the last set can show up.
    while (Clock::now() < stopped + std::chrono::milliseconds(200)) {
        rig.turn();
    }
    const double frameMs = FramePacer::synthesizerFrameTime().count() / 1000.0;
    const auto first = rig.frames.front().first;
    // The span starts at the first frame, not the first send, so connecting and the first set's
    // latency stay out of the share.
    const double pendingMs = msBetween(first, lastAnswered);
    const auto during = std::count_if(rig.frames.begin(), rig.frames.end(), [&](const auto& frame) {
        return frame.first <= lastAnswered;
    });
    // Frames seen over frames the line could carry. With 8.33 ms a frame, 1000 ms of pending sets
    // has room for 120; 114 seen would be 95 %.
    const double share = 100.0 * static_cast<double>(during) / (pendingMs / frameMs);
    // How long after the last answer the newest frame came; below zero if none came after it,
    // which is printed as 0.
    const double idleAfterMs = msBetween(lastAnswered, rig.frames.back().first);
    std::printf("Flood of %d remote sets: %zu frames in %.0f ms of pending sets, %.1f %% of the "
                "line's %.0f frames/s\n",
                sets, static_cast<std::size_t>(during), pendingMs, share, 1000.0 / frameMs);
    std::printf("  bytes that were no whole frame: %zu; last frame %d Hz (last set %d Hz); "
                "line idle %.1f ms (%.2f frame times) after the client stopped\n",
                rig.ignored, rig.frames.back().second, 2000000 + sets - 1,
                std::max(0.0, idleAfterMs), std::max(0.0, idleAfterMs) / frameMs);
}

// A knob script: sets written at a steady rate without reading a reply.
void pipelined(int setsPerSecond, int seconds)
{
    Rig rig;
    std::atomic<bool> done{false};
    Clock::time_point firstSent;
    Clock::time_point lastSent;
    const int sets = setsPerSecond * seconds;
    const quint16 port = rig.server.serverPort();
    std::thread client([&] {
        const int fd = connectTo(port);
        firstSent = Clock::now();
        for (int i = 0; i < sets; ++i) {
            // Each send is due at a time reckoned from the first, so one late wake-up does not
            // shift the rest: at 1000 a second, set 500 is due at 500 ms. The LL matters, as an
            // int product would overflow from i = 2148.
            std::this_thread::sleep_until(firstSent +
                                          std::chrono::microseconds(1000000LL * i / setsPerSecond));
            sendLine(fd, "F " + std::to_string(3000000 + i) + "\n");
        }
        lastSent = Clock::now();
        // Set before the two-second hold, so that the main thread starts waiting for the last
        // frame while the connection is still open.
        done = true;
        // Open until the line has followed: a close would end its sets.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::close(fd);
    });
    while (!done) {
        rig.turn();
    }
    const std::int32_t last = 3000000 + sets - 1;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    // Ends as soon as the newest frame carries the last set's frequency, or after two seconds
    // without it.
    while (Clock::now() < deadline && (rig.frames.empty() || rig.frames.back().second != last)) {
        rig.turn();
    }
    client.join();
    const bool followed = !rig.frames.empty() && rig.frames.back().second == last;
    bool inOrder = true;
    for (std::size_t i = 1; i < rig.frames.size(); ++i) {
        // Sets may be skipped, as the client sends more than the line can carry, but a repeated or
        // older frequency counts as out of order.
        inOrder = inOrder && rig.frames[i].second > rig.frames[i - 1].second;
    }
    // From first frame to last there is one interval fewer than there are frames, hence the size()
    // - 1 in the rate below.
    const double spanMs = msBetween(rig.frames.front().first, rig.frames.back().first);
    std::printf("Pipelined sets, %d a second for %d s from one client that reads nothing: %zu "
                "frames, %.0f frames/s (the line's rate: %.0f); newest on the line %.1f ms "
                "after its send%s; frequencies %s\n",
                setsPerSecond, seconds, rig.frames.size(),
                1000.0 * static_cast<double>(rig.frames.size() - 1) / spanMs,
                1e6 / static_cast<double>(FramePacer::synthesizerFrameTime().count()),
                followed ? msBetween(lastSent, rig.frames.back().first) : -1.0,
                followed ? "" : " (never followed)", inOrder ? "only rising" : "OUT OF ORDER");
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to exist before the first Rig, whose servers and port are driven by its event loop. Each
    // measurement builds a Rig of its own, so no queued set or open connection carries over to the
    // next.
    QCoreApplication application(argc, argv);
    setToFirstByte(200, false);
    setToFirstByte(200, true);
    scpiQueryRoundTrips(20000);
    flood(10000);
    pipelined(1000, 2);
    return 0;
}
