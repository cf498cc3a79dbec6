#pragma once

#include <QtGlobal>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A service announced on the local network by DNS-SD over multicast DNS,
// as LXI instruments announce theirs (lxi discover -m, avahi-browse), while
// it is served: through the system's Avahi on Linux, whenever avahi-daemon
// runs (started after the service or restarted too), under a name of its
// own where another service has the name; Windows has none to ask. Where
// nothing announces, nothing is said: the service is served all the same,
// and clients that are told its address find it.
class ServiceAnnouncement final
{
public:
    struct Service
    {
        std::string type; // "_vxi-11._tcp"
        quint16 port;
        // The address the service listens on: where it is announced (every
        // interface for 0.0.0.0 or ::).
        std::string numericHost;
        std::vector<std::pair<std::string, std::string>> text; // TXT keys and values
    };

    ServiceAnnouncement();
    ~ServiceAnnouncement();
    ServiceAnnouncement(const ServiceAnnouncement&) = delete;
    ServiceAnnouncement& operator=(const ServiceAnnouncement&) = delete;

    // Announces it, in place of what was announced before.
    void announce(Service service);
    void withdraw();

private:
    struct Announcer;
    std::unique_ptr<Announcer> m_announcer;
};

// LXI's TXT keys for an instrument, from what *IDN? answers (maker, model,
// serial number, firmware, separated by commas).
inline std::vector<std::pair<std::string, std::string>> lxiText(std::string_view identity)
{
    std::vector<std::pair<std::string, std::string>> text{{"txtvers", "1"}};
    for (const char* key : {"Manufacturer", "Model", "SerialNumber", "FirmwareVersion"}) {
        const std::size_t comma = identity.find(',');
        text.emplace_back(key, identity.substr(0, comma));
        identity =
            comma == std::string_view::npos ? std::string_view() : identity.substr(comma + 1);
    }
    return text;
}
