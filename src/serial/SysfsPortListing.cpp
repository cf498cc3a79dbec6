/*
 * Lists serial ports by walking the tty class folder and following each entry's device link into
 * the tree of real devices. Entries with no driver link are passed over; for the rest, driverOf
 * and usbDeviceOf climb from the device towards the root to find a description and the USB
 * details. The stable names are gathered once beforehand, keyed by resolved device path, and
 * matched to each port at the end. Folders or files that cannot be read leave their fields or the
 * list empty.
 */
#include "SysfsPortListing.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::string firstLine(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, which callers take as an absent value.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::optional<std::uint16_t> hexId(const fs::path& file)
{
    const std::string text = firstLine(file);
    // At most four hex digits fit 16 bits and leave stoul nothing to throw on: "0403" gives 1027.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(std::stoul(text, nullptr, 16));
}

// The USB device folder above a tty's device: the one with idVendor.
std::optional<fs::path> usbDeviceOf(const fs::path& device)
{
    std::error_code error;
    // Links are resolved first, because parent_path only shortens the text and would otherwise
    // climb the class folder instead of the device tree. The root has no relative path, which ends
    // the climb.
    for (fs::path at = fs::canonical(device, error); !error && at.has_relative_path();
         at = at.parent_path()) {
        if (fs::exists(at / "idVendor")) {
            return at;
        }
    }
    return std::nullopt;
}

// The driver that serves the port's hardware. Newer kernels put a generic
// serial-base "port" device between the tty and its UART's driver.
std::string driverOf(const fs::path& device)
{
    std::error_code error;
    for (fs::path at = fs::canonical(device, error); !error && at.has_relative_path();
         at = at.parent_path()) {
        const fs::path driver = fs::canonical(at / "driver", error);
        if (error) {
            // A level without a driver link is normal; an error left set would end the loop at its
            // condition before the parent is tried.
            error.clear();
            continue;
        }
        // A driver resolves to a path such as bus/usb-serial/drivers/ftdi_sio, so two levels above
        // its name stands the bus.
        if (driver.parent_path().parent_path().filename() != "serial-base") {
            return driver.filename().string();
        }
    }
    return {};
}

std::map<fs::path, std::string> stableNames(const fs::path& dev)
{
    std::map<fs::path, std::string> names;
    std::error_code error;
    // Without this folder the iterator starts at its end and the map stays empty.
    for (const auto& link : fs::directory_iterator(dev / "serial" / "by-id", error)) {
        const fs::path target = fs::canonical(link.path(), error);
        if (!error) {
            // When several links lead to one device, emplace keeps the first one met.
            names.emplace(target, link.path().string());
        }
    }
    return names;
}

} // namespace

std::vector<PortInfo> listSysfsPorts(const fs::path& sysClassTty, const fs::path& dev)
{
    const auto byId = stableNames(dev);
    std::vector<PortInfo> ports;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sysClassTty, error)) {
        const fs::path device = entry.path() / "device";
        if (!fs::exists(device / "driver")) {
            continue; // virtual terminals, ptys
        }
        const std::string name = entry.path().filename().string();
        // Only a type of "0" drops the port; one that has no type file is kept.
        if (fs::exists(entry.path() / "type") && firstLine(entry.path() / "type") == "0") {
            continue; // an 8250 slot with no UART behind it
        }
        PortInfo port;
        port.device = (dev / name).string();
        port.description = driverOf(device);
        if (const auto usb = usbDeviceOf(device)) {
            port.vendorId = hexId(*usb / "idVendor");
            port.productId = hexId(*usb / "idProduct");
            port.manufacturer = firstLine(*usb / "manufacturer");
            port.serialNumber = firstLine(*usb / "serial");
            // An empty product must not wipe out the driver's name set above.
            if (const std::string product = firstLine(*usb / "product"); !product.empty()) {
                port.description = product;
            }
        }
        // Resolved like the keys of byId, or the lookup would miss; the weak form also accepts a
        // node that does not exist.
        const fs::path node = fs::weakly_canonical(dev / name, error);
        if (const auto stable = byId.find(node); stable != byId.end()) {
            port.stableName = stable->second;
        }
        ports.push_back(std::move(port));
    }
    // Folder order is unspecified, so sorting makes the list stable. The comparison is by text:
    // ttyUSB10 comes before ttyUSB2.
    std::sort(ports.begin(), ports.end(),
              [](const PortInfo& a, const PortInfo& b) { return a.device < b.device; });
    return ports;
}

std::vector<PortInfo> availablePorts()
{
    return listSysfsPorts("/sys/class/tty", "/dev");
}
