/*
 * Ties an RPC connection to the device: it registers for an id, passes each call on under that id,
 * and unregisters when destroyed.
 */
#include "Vxi11CoreConnection.h"

#include "Vxi11RecordBounds.h"

Vxi11CoreConnection::Vxi11CoreConnection(Vxi11Device& device, std::function<void()> changed,
                                         std::function<Clock::time_point()> now)
    : RpcConnection(
          [this](const RpcCall& call, bool waitedLongEnough) {
              return m_device.serveCore(m_id, call, waitedLongEnough);
          },
          Vxi11::RecordBound::kCore, std::move(now)),
      m_device(device), m_id(device.openConnection(std::move(changed)))
{
}

Vxi11CoreConnection::~Vxi11CoreConnection()
{
    // Destroys this connection's links, which frees the lock if one held it.
    m_device.closeConnection(m_id);
}

ClientSession::Place Vxi11CoreConnection::place() const
{
    return m_device.holdsLock(m_id) ? Place::Kept : RpcConnection::place();
}
