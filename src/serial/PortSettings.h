#pragma once

#include <optional>
#include <string_view>

// A line setting string such as "9600,n,8,1".
struct PortSettings
{
    enum class Parity
    {
        None,
        Even,
        Odd,
        Mark,
        Space,
    };
    enum class StopBits
    {
        One,
        OneAndHalf,
        Two,
    };
    int baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;

    friend bool operator==(const PortSettings&, const PortSettings&) = default;
};

std::optional<PortSettings> parsePortSettings(std::string_view text);

// How long one character takes on the line: start bit, data bits, parity bit
// and stop bits at the baud rate (1.04 ms at 9600,n,8,1).
double secondsPerCharacter(const PortSettings& settings);
