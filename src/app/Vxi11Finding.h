#pragma once

#include <string>

struct ListenAddress;
struct Vxi11Reach;

// How lab software finds the VXI-11 server that listens at address, as the
// user is told it; and whether that is a problem to show (it is served, but
// found only by whoever is told its port).
std::string vxi11Finding(const Vxi11Reach& reach, const ListenAddress& address);
bool vxi11CannotBeFound(const Vxi11Reach& reach);
