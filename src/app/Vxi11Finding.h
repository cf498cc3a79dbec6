#pragma once

#include "ServerNews.h"

#include <string>

class RemoteServer;
struct ListenAddress;
struct Vxi11Reach;

// How lab software finds the VXI-11 server that listens at address, as the
// user is told it; and whether that is a problem to show (it is served, but
// found only by whoever is told its port).
std::string vxi11Finding(const Vxi11Reach& reach, const ListenAddress& address);
bool vxi11CannotBeFound(const Vxi11Reach& reach);

// Tells listener where clients find the VXI-11 server (server) listening at
// address, once rpcbind or port 111 has answered, and whenever that
// changes.
void watchVxi11Finding(RemoteServer& server, const ListenAddress& address,
                       ServerNewsListener listener);
