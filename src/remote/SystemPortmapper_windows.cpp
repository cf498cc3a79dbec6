#include "SystemPortmapper.h"

// Windows has no portmapper of its own: the program serves one.
struct SystemPortmapper::Worker
{
    unsigned wish = 0;
};

bool SystemPortmapper::runs()
{
    return false;
}

SystemPortmapper::SystemPortmapper(std::uint32_t, std::uint32_t, Told)
    : m_worker(std::make_unique<Worker>())
{
}

SystemPortmapper::~SystemPortmapper() = default;

unsigned SystemPortmapper::want(std::optional<Rpcbind::TcpAddress>)
{
    return ++m_worker->wish;
}
