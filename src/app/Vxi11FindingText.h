#pragma once

#include <string>
#include <vector>

namespace Vxi11FindingText {

// Where VXI-11 clients find the instrument, as the user is told it once it
// listens at host: the
// system's portmapper (rpcbind), its own on port 111, or neither (why not,
// where its core program is served, and the ways out). corePorts: one, or
// two alternating.
std::string foundThroughSystemPortmapper();
std::string ownPortmapper(const std::string& host);
std::string portmapperUnavailable(const std::string& host, const std::vector<unsigned>& corePorts,
                                  const std::string& reason);
// rpcbind maps the program to heldPort for another program that runs.
std::string mappingOfAnother(unsigned heldPort, const std::vector<unsigned>& corePorts);
// rpcbind keeps the mapping of a program that has ended, which this user
// may not remove (owner: as rpcbind names its user).
std::string staleMappingOfAnotherUser(unsigned heldPort, const std::string& owner,
                                      const std::vector<unsigned>& corePorts);
// rpcbind did not answer in time, or refused the mapping.
std::string rpcbindSilent(const std::vector<unsigned>& corePorts);
std::string rpcbindRefused(const std::vector<unsigned>& corePorts);
} // namespace Vxi11FindingText
