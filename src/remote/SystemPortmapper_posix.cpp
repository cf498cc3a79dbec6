/*
 * Keeps one mapping with the machine's rpcbind from a worker thread, so that want() need not wait
 * for an exchange. want() leaves the newest address, or none, under the mutex and wakes the
 * worker, which registers or unregisters and tells the outcome with the wish's number. The
 * destructor cuts short the exchange under way, then waits while the worker makes one last
 * removal.
 */
#include "SystemPortmapper.h"

#include "LocalRpcbind.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

struct SystemPortmapper::Worker
{
    Worker(std::uint32_t program, std::uint32_t version, Told told)
        : registration(program, version), told(std::move(told))
    {
    }

    // Makes each newest wish so until told to end, then removes the mapping.
    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return wish != begun || ending; });
            if (ending) {
                break;
            }
            // Wishes made during an exchange collapse into the last: if 2 and 3 come while 1 is
            // under way, the next round takes 3, and 2 is never told.
            begun = wish;
            const auto address = wanted;
            lock.unlock();
            const Outcome outcome =
                address ? registration.registerAt(peer, *address) : registration.unregister(peer);
            if (!givenUp) {
                told(begun, outcome);
            }
            lock.lock();
        }
        lock.unlock();
        // The end: the exchange under way was cut short; this one is not.
        LocalRpcbind last;
        registration.unregister(last);
    }

    RpcbindRegistration registration;
    Told told;
    std::atomic<bool> givenUp = false;
    LocalRpcbind peer{&givenUp};
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Rpcbind::TcpAddress> wanted;
    unsigned wish = 0;
    unsigned begun = 0;
    bool ending = false;
    // Last, so that all above is there when it starts.
    std::thread thread{[this] { work(); }};
};

bool SystemPortmapper::runs()
{
    return ::access(LocalRpcbind::kSocket, F_OK) == 0;
}

SystemPortmapper::SystemPortmapper(std::uint32_t program, std::uint32_t version, Told told)
    : m_worker(std::make_unique<Worker>(program, version, std::move(told)))
{
}

SystemPortmapper::~SystemPortmapper()
{
    {
        // Set under the mutex: otherwise the worker could miss the wake-up between testing ending
        // and falling asleep, and join() would hang.
        const std::lock_guard lock(m_worker->mutex);
        m_worker->ending = true;
        m_worker->givenUp = true;
    }
    m_worker->changed.notify_one();
    m_worker->thread.join();
}

unsigned SystemPortmapper::want(std::optional<Rpcbind::TcpAddress> address)
{
    const std::lock_guard lock(m_worker->mutex);
    m_worker->wanted = std::move(address);
    m_worker->changed.notify_one();
    return ++m_worker->wish;
}
