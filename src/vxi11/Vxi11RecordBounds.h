#pragma once

#include "RpcConnection.h"
#include "Vxi11Device.h"

#include <cstddef>

// The longest record each of the instrument's programs takes over TCP
// (RpcConnection::recordBound): what its longest call needs, and no more, so
// that a connection half-way through a record holds little.
namespace Vxi11::RecordBound {

// device_write: the link, io_timeout, lock_timeout, flags and the data's
// length, then the data, as long as create_link's maxRecvSize allows.
inline constexpr std::size_t kCore = RpcConnection::recordBound(5 * 4 + Vxi11Device::kMaxRecvSize);
// device_abort: the link.
inline constexpr std::size_t kAbort = RpcConnection::recordBound(4);

} // namespace Vxi11::RecordBound
