#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// What a session of text lines takes of the bytes offered at once: up to
// and with the first newline that came, so that what is queued for the
// client is checked after every reply. A session takes bytes split
// anywhere, so a text line that goes on without a newline is taken in
// pieces of kLongestTextLineFeed.
inline constexpr std::size_t kLongestTextLineFeed = 1024;
inline std::string_view textLineToFeed(std::string_view bytes)
{
    const std::size_t newline = bytes.find('\n');
    return bytes.substr(0, std::min(newline == std::string_view::npos ? bytes.size() : newline + 1,
                                    kLongestTextLineFeed));
}
