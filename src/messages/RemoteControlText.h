#pragma once

#include <string>
#include <vector>

// What the user is told about the servers, in the window and on stderr.
namespace RemoteControlText {

// Which server a text is about.
struct Server
{
    const char* name;      // as the user knows it
    const char* shortName; // once the name has been given
    const char* option;    // the command-line option of its address
    const char* peers;     // programs that may hold its port
    const char* forms;     // how its address is written
};
extern const Server kRigctl;
extern const Server kScpi;
extern const Server kVxi11;

std::string listening(const Server& server, const std::string& address);
std::string cannotListen(const Server& server, const std::string& address,
                         const std::string& reason);
// The same without a window, where the program serves nothing else: it
// ends (a line of its own, for the journal).
std::string cannotServe(const Server& server, const std::string& address,
                        const std::string& reason);
// Anyone who reaches the address can set the frequency.
std::string noAuthentication(const Server& server, const std::string& address);
std::string badAddress(const Server& server, const std::string& text);

// Where VXI-11 clients find the instrument, once it listens at host: the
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
} // namespace RemoteControlText
