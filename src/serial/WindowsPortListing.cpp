/*
 * Builds the list of serial ports by walking the values of one registry key. Each value's data
 * becomes the device name and its value name the description, both turned from UTF-16 into UTF-8.
 */
#include "PortListing.h"

#include <windows.h>

namespace {

std::string narrow(const wchar_t* text, DWORD characters)
{
    // The first call only measures. With an explicit length no terminator is added, so "COM1"
    // gives size 4.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(characters), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(characters), result.data(), size,
                        nullptr, nullptr);
    return result;
}

} // namespace

// The ports Windows has a driver for, from the registry's SERIALCOMM map
// (\Device\Serial0 = COM1); nothing is opened.
std::vector<PortInfo> availablePorts()
{
    std::vector<PortInfo> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return ports;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        wchar_t data[256];
        // Both lengths are set afresh each round, because RegEnumValueW overwrites them with what
        // it stored.
        DWORD nameLength = 256;
        DWORD dataBytes = sizeof data;
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status != ERROR_SUCCESS) {
            break;
        }
        if (type != REG_SZ || dataBytes < sizeof(wchar_t)) {
            continue;
        }
        PortInfo port;
        // Registry strings may lack their terminator. "COM1" stored with one is 10 bytes, 5
        // characters, of which 4 are kept.
        port.device = narrow(data, dataBytes / sizeof(wchar_t) -
                                       (data[dataBytes / sizeof(wchar_t) - 1] == 0 ? 1 : 0));
        port.description = narrow(name, nameLength);
        ports.push_back(std::move(port));
    }
    RegCloseKey(key);
    return ports;
}
