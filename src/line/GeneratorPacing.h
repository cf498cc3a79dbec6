#pragma once

#include <chrono>

// How the generators' driver waits for a reply.
namespace GeneratorPacing {
// How long a command's reply may take: the drivers that wait for replies
// give up after a second, and no vendor gives a figure.
inline constexpr std::chrono::milliseconds kReplyTimeout{1000};
// How often the port is looked at while a reply is awaited, where its
// receive event does not tell sooner.
inline constexpr std::chrono::milliseconds kReplyCheck{1};
} // namespace GeneratorPacing
