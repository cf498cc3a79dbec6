#pragma once

#include "ListenAddress.h"

#include <map>
#include <set>

struct ServerRow;
struct ServerSetting;

// What the command line asked of the servers, read: where each server it
// named listens, and the settings it turned on for this run.
struct ServersAsked
{
    std::map<const ServerRow*, ListenAddress> addresses;
    std::set<const ServerSetting*> settings;
};
