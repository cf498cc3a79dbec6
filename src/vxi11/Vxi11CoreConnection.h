#pragma once

#include "RpcConnection.h"
#include "Vxi11Device.h"

#include <functional>

// A connection of the core program, as its server drives it: its links are
// its own, and go with it; while one of them holds the lock, no newcomer
// ends it.
class Vxi11CoreConnection final : public RpcConnection
{
public:
    // changed: called whenever what a call waits for may have come.
    Vxi11CoreConnection(Vxi11Device& device, std::function<void()> changed,
                        std::function<Clock::time_point()> now = Clock::now);
    ~Vxi11CoreConnection() override;
    Vxi11CoreConnection(const Vxi11CoreConnection&) = delete;
    Vxi11CoreConnection& operator=(const Vxi11CoreConnection&) = delete;

    Place place() const override;

private:
    Vxi11Device& m_device;
    Vxi11Device::ConnectionId m_id;
};
