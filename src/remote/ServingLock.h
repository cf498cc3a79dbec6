#pragma once

#include <condition_variable>
#include <mutex>

// What a server's client threads share with the event loop's thread: one
// lock over everything their sessions share (for SCPI, the instrument and
// every session), and a condition told whenever something a thread waits
// for may have come: an answer from the loop, an operation done, the
// server closing.
struct ServingLock
{
    std::mutex mutex;
    std::condition_variable changed;
    // The server is closing: nothing waited for from the loop will come.
    bool closing = false;
};
