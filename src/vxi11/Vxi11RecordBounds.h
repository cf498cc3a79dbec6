#pragma once

#include "RpcChannel.h"
#include "Vxi11Device.h"

#include <cstddef>

// The longest record each of the instrument's programs takes over TCP
// (RpcChannel::recordBound): what its longest call needs, and no more, so
// that a connection half-way through a record holds little.
namespace Vxi11::RecordBound {

// device_write: the link, io_timeout, lock_timeout, flags and the data's
// length, then the data, as long as create_link's maxRecvSize allows.
inline constexpr std::size_t kCore = RpcChannel::recordBound(5 * 4 + Vxi11Device::kMaxRecvSize);
// device_abort: the link.
inline constexpr std::size_t kAbort = RpcChannel::recordBound(4);
// The portmapper's calls need 16 bytes; rpcbind's versions, answered
// PROG_MISMATCH so that a client falls back to 2, carry a network id, an
// address and an owner besides.
inline constexpr std::size_t kPortmapper = RpcChannel::recordBound(1024);

} // namespace Vxi11::RecordBound
