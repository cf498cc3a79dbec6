#pragma once

class Form31;
class Preferences;
class RemoteServers;
struct ServerAddresses;

// The window's servers, rigctl, SCPI and VXI-11: switched from its menu, and
// started once the window is up where the command line asked for them or
// the user left them on (at the command line's address, else the
// default).
void wireServers(Form31& form, Preferences& preferences, RemoteServers& servers,
                 const ServerAddresses& addresses);
