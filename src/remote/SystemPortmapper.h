#pragma once

#include <cstdint>

// The system's own portmapper, where one runs (rpcbind on Linux): programs
// registered with it are found by clients there. Windows has none.
namespace SystemPortmapper {

// Whether one runs and took the mapping of the program's version to the
// TCP port (a mapping a run before left behind is replaced).
bool registerTcp(std::uint32_t program, std::uint32_t version, std::uint16_t port);
// The mapping goes (at the end of the run).
void unregister(std::uint32_t program, std::uint32_t version);

} // namespace SystemPortmapper
