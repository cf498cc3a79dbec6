#pragma once

#include <optional>
#include <string>
#include <string_view>

// The process number in a serial-port lock file (LCK..ttyS0), in any of the
// forms programs write: "%10d\n" (HDB/FHS), a number followed by a name and
// user ("%10d minicom user\n"), Qt's "pid\napp\nhost\n", or the old binary
// form of four bytes. Nothing when the content is none of these.
std::optional<long> lockFileOwner(std::string_view content);

// The lock file's name for a device: /dev/ttyUSB0 -> LCK..ttyUSB0,
// /dev/pts/3 -> LCK..pts_3.
std::string lockFileName(std::string_view devicePath);
