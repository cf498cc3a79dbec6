// The port listing on a made-up sysfs and /dev: what has a driver, what an
// 8250 slot without a UART is, what a USB adapter tells, and its by-id name.
#include "SysfsPortListing.h"
#include "TestSuite.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

// /sys/devices/... with /sys/class/tty links into it, and /dev.
struct FakeSystem
{
    QTemporaryDir root;
    fs::path sys = fs::path(root.path().toStdString()) / "sys";
    fs::path tty = sys / "class" / "tty";
    fs::path dev = fs::path(root.path().toStdString()) / "dev";

    FakeSystem()
    {
        fs::create_directories(tty);
        fs::create_directories(dev / "serial" / "by-id");
    }

    fs::path driver(const std::string& name)
    {
        const fs::path path = sys / "bus" / "platform" / "drivers" / name;
        fs::create_directories(path);
        return path;
    }

    // A tty whose device folder is device, served by driverName.
    void addTty(const std::string& name, const fs::path& device, const std::string& driverName)
    {
        fs::create_directories(device);
        fs::create_directory_symlink(driver(driverName), device / "driver");
        fs::create_directories(tty / name);
        fs::create_directory_symlink(device, tty / name / "device");
        write(dev / name, "");
    }
};

} // namespace

class SysfsPortListingTest : public QObject
{
    Q_OBJECT

private slots:
    void listsPortsWithADriverAndWhatTheyAre()
    {
        FakeSystem system;
        // A UART that is there, and an 8250 slot that is empty.
        system.addTty("ttyS0", system.sys / "devices" / "pnp0" / "00:00", "serial");
        write(system.tty / "ttyS0" / "type", "4");
        system.addTty("ttyS1", system.sys / "devices" / "platform" / "serial8250" / "1",
                      "serial8250");
        write(system.tty / "ttyS1" / "type", "0");
        // A USB adapter: the interface under the USB device.
        const fs::path usb = system.sys / "devices" / "pci0" / "usb1" / "1-2";
        write(usb / "idVendor", "0403");
        write(usb / "idProduct", "6001");
        write(usb / "manufacturer", "FTDI");
        write(usb / "product", "FT232R USB UART");
        write(usb / "serial", "A10K1234");
        system.addTty("ttyUSB0", usb / "1-2:1.0" / "ttyUSB0", "ftdi_sio");
        fs::create_symlink("../../ttyUSB0", system.dev / "serial" / "by-id" /
                                                "usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0");
        // A virtual terminal: no device behind it.
        fs::create_directories(system.tty / "tty1");

        const std::vector<PortInfo> ports = listSysfsPorts(system.tty, system.dev);

        QCOMPARE(ports.size(), 2u);
        QCOMPARE(ports[0].device, (system.dev / "ttyS0").string());
        QCOMPARE(ports[0].description, std::string("serial"));
        QVERIFY(!ports[0].vendorId);
        QCOMPARE(ports[0].preferredName(), ports[0].device);
        QCOMPARE(ports[1].device, (system.dev / "ttyUSB0").string());
        QCOMPARE(ports[1].description, std::string("FT232R USB UART"));
        QCOMPARE(ports[1].manufacturer, std::string("FTDI"));
        QCOMPARE(ports[1].serialNumber, std::string("A10K1234"));
        QCOMPARE(ports[1].vendorId, std::optional<std::uint16_t>(0x0403));
        QCOMPARE(ports[1].productId, std::optional<std::uint16_t>(0x6001));
        QCOMPARE(ports[1].stableName,
                 (system.dev / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0")
                     .string());
        QCOMPARE(ports[1].preferredName(), ports[1].stableName);
    }

    void aMachineWithoutPortsListsNothing()
    {
        FakeSystem system;
        fs::create_directories(system.tty / "tty0");
        fs::remove_all(system.dev / "serial");
        QVERIFY(listSysfsPorts(system.tty, system.dev).empty());
        QVERIFY(listSysfsPorts(system.sys / "missing", system.dev).empty());
    }
};

ORLEND_TEST_GUILESS_MAIN(SysfsPortListingTest)
#include "tst_sysfsportlisting.moc"
