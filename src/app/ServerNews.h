#pragma once

#include <functional>
#include <string>

// What the user is told of a server once it listens, whenever that
// changes: the text, and whether it is a problem (one the window shows in
// a box; without a window every text goes to the journal).
struct ServerNews
{
    std::string text;
    bool problem = false;
};
using ServerNewsListener = std::function<void(const ServerNews& news)>;
