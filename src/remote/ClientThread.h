#pragma once

#include "ClientSession.h"
#include "ServedClient.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

struct ServingLock;

// One client of a server, served on a thread of its own that waits in the
// stream's read and write as a plain blocking server does: a request costs
// the read and the answer, and no turn of the event loop. The session is
// fed holding the serving lock, which it shares with every other client's
// and with the event loop's thread; while it waits for the line, the thread
// waits on the lock's condition. What the client sends is read only once
// the answers to what came before have been taken, so that a batch of any
// length is answered in order in bounded memory; a client that takes none
// of its answers for kStalledReaderAfter is dropped.
class ClientThread final : public ServedClient
{
    Q_OBJECT

public:
    // descriptor: a connected stream, which the client now owns.
    ClientThread(qintptr descriptor, const SessionFactory& makeSession,
                 std::shared_ptr<ServingLock> serving, QObject* parent = nullptr);
    // Ends the connection and waits for the thread.
    ~ClientThread() override;

    std::chrono::steady_clock::time_point lastActive() const override;
    bool isWaiting() const override { return m_busy; }
    void drop() override;
    // Dropped counts at once: its place is free for a newcomer.
    bool isFinished() const override { return m_stopping || m_finished; }

private:
    void serve();
    // Feeds what came (nothing: collects what waited) and sends the
    // answers, as long as the session waits for the line; false once the
    // connection is to end.
    bool answer(std::string_view received);
    // Waits as the client takes them: false when it failed or stalled.
    bool sendAll(std::string_view replies);
    bool stopping() const { return m_stopping; }
    void touch();

    qintptr m_descriptor;
    std::shared_ptr<ServingLock> m_serving;
    std::unique_ptr<ClientSession> m_session;
    std::atomic<std::chrono::steady_clock::rep> m_lastActive;
    // Between a read and the next: answering, or waiting for the line or
    // for the client to take its answers.
    std::atomic<bool> m_busy = false;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_finished = false;
    std::thread m_thread;
};
