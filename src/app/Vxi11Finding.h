#pragma once

#include <string>

class Vxi11Server;
struct ListenAddress;

// How lab software finds the VXI-11 server that listens at address, as the
// user is told it; and whether that is a problem to show (no portmapper).
std::string vxi11Finding(const Vxi11Server& server, const ListenAddress& address);
bool vxi11CannotBeFound(const Vxi11Server& server);
