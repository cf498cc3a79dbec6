#include "SystemSerialPort.h"

#include "CommEvents.h"
#include "MachinePort.h"
#include "PortSettings.h"

#include "UnixPortLocks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#endif
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One wake of the read notifier reads at most this much: a line that brings
// more than the program takes in a turn does not hold the event loop, and
// the notifier wakes again for the rest.
constexpr std::size_t kReadSize = 4096;
constexpr int kReadsPerWake = 16;

// Ports still open when the process ends without unwinding (exit() from a
// lost display connection): their locks and settings are released anyway.
std::set<SystemSerialPort*>& openPorts()
{
    // Never destroyed: the exit handler below runs after static objects
    // built later than its registration are gone.
    static auto* const ports = new std::set<SystemSerialPort*>;
    return *ports;
}

void closeOpenPortsAtExit()
{
    while (!openPorts().empty()) {
        (*openPorts().begin())->setPortOpen(false);
    }
}

int outputQueuedInDriver(int fd)
{
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0) {
        return 0;
    }
    return queued;
}

std::optional<speed_t> speedOf(int baudRate)
{
    static constexpr std::pair<int, speed_t> speeds[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},
#ifdef B4000000
        {460800, B460800},   {500000, B500000},   {576000, B576000},   {921600, B921600},
        {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000}, {2000000, B2000000},
        {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
#endif
    };
    const auto found = std::find_if(std::begin(speeds), std::end(speeds),
                                    [&](const auto& speed) { return speed.first == baudRate; });
    return found == std::end(speeds) ? std::nullopt : std::optional<speed_t>(found->second);
}

// Raw bytes both ways with these line settings, no flow control; what
// the terminal cannot do, said in words.
std::optional<std::string> applySettings(termios& line, const PortSettings& settings)
{
    const std::optional<speed_t> speed = speedOf(settings.baudRate);
    if (!speed) {
        return std::to_string(settings.baudRate) + " bit/s is not a rate the terminal offers";
    }
    if (settings.stopBits == PortSettings::StopBits::OneAndHalf) {
        return "1.5 stop bits are not offered by the terminal";
    }
    static constexpr tcflag_t dataBits[] = {CS5, CS6, CS7, CS8};
    ::cfmakeraw(&line);
    line.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    line.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    line.c_cflag |= CLOCAL | CREAD | dataBits[settings.dataBits - 5];
    if (settings.stopBits == PortSettings::StopBits::Two) {
        line.c_cflag |= CSTOPB;
    }
    switch (settings.parity) {
    case PortSettings::Parity::None:
        break;
    case PortSettings::Parity::Even:
        line.c_cflag |= PARENB;
        break;
    case PortSettings::Parity::Odd:
        line.c_cflag |= PARENB | PARODD;
        break;
    case PortSettings::Parity::Mark:
    case PortSettings::Parity::Space:
#ifdef CMSPAR
        line.c_cflag |= PARENB | CMSPAR;
        if (settings.parity == PortSettings::Parity::Mark) {
            line.c_cflag |= PARODD;
        }
        break;
#else
        return "mark and space parity are not offered by the terminal";
#endif
    }
    if (settings.parity != PortSettings::Parity::None) {
        line.c_iflag |= INPCK;
    }
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    ::cfsetispeed(&line, *speed);
    ::cfsetospeed(&line, *speed);
    return std::nullopt;
}

PortFailure failureFromErrno(const std::string& device, int error)
{
    const auto kind = error == ENOENT || error == ENODEV || error == ENXIO
                          ? PortFailure::Kind::NotFound
                      : error == EACCES || error == EPERM ? PortFailure::Kind::PermissionDenied
                      : error == EBUSY                    ? PortFailure::Kind::InUse
                                                          : PortFailure::Kind::Other;
    return PortFailure{kind, device, std::strerror(error)};
}

// Whether the device has hung up or failed, as poll() tells it.
bool isHungUp(int fd)
{
    pollfd line{fd, POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Stops a notifier and lets it go once control is back in the event loop: it
// may be the one whose signal is running (a hang-up seen while reading).
void retire(std::unique_ptr<QSocketNotifier>& notifier)
{
    if (notifier) {
        notifier->setEnabled(false);
        notifier.release()->deleteLater();
    }
}

// The name our lock file gives: the application's, as Qt programs write it.
std::string lockingProgram()
{
    return QCoreApplication::applicationName().toStdString();
}

} // namespace

SystemSerialPort::SystemSerialPort(DeviceOf deviceOf, LineCounterReader readLineCounters)
    : BufferedSerialPort(std::move(deviceOf)), m_readLineCounters(std::move(readLineCounters))
{
    static const bool registered = std::atexit(closeOpenPortsAtExit) == 0;
    (void)registered;
}

std::optional<LineCounters>
SystemSerialPort::readDriverLineCounters([[maybe_unused]] std::intptr_t handle)
{
#ifdef Q_OS_LINUX
    serial_icounter_struct counts{};
    if (::ioctl(static_cast<int>(handle), TIOCGICOUNT, &counts) != 0) {
        return std::nullopt;
    }
    auto count = [](int value) { return static_cast<std::uint64_t>(static_cast<unsigned>(value)); };
    return LineCounters{count(counts.cts),    count(counts.dsr),   count(counts.dcd),
                        count(counts.rng),    count(counts.frame), count(counts.overrun),
                        count(counts.parity), count(counts.brk),   count(counts.buf_overrun)};
#else
    return std::nullopt;
#endif
}

SystemSerialPort::~SystemSerialPort()
{
    close();
}

std::optional<PortFailure> SystemSerialPort::openDevice(const std::string& shown,
                                                        const PortSettings& settings)
{
    // The system's own answer for a missing or refused device.
    struct stat status
    {
    };
    if (::stat(shown.c_str(), &status) != 0 || ::access(shown.c_str(), R_OK | W_OK) != 0) {
        return failureFromErrno(shown, errno);
    }
    // Other programs lock the device by its own name, not by a link to it
    // such as /dev/serial/by-id/...
    std::error_code error;
    const std::string device = std::filesystem::canonical(shown, error).string();
    if (error) {
        return failureFromErrno(shown, error.value());
    }
    const auto lockDirectories = UnixPortLocks::standardLockDirectories();
    if (auto failure = UnixPortLocks::checkLockFiles(shown, device, lockDirectories)) {
        return failure;
    }
    auto lock = UnixPortLocks::createLock(shown, device, lockDirectories.front(), lockingProgram());
    if (auto* failure = std::get_if<PortFailure>(&lock)) {
        return *failure;
    }
    m_lockFile = std::get<std::string>(std::move(lock));

    const auto failed = [&](PortFailure failure) {
        releaseDevice();
        return failure;
    };
    m_fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return failed(failureFromErrno(shown, errno)); // EBUSY: held exclusively
    }
    if (!UnixPortLocks::lockDevice(m_fd)) {
        return failed(
            PortFailure{PortFailure::Kind::InUse, shown, "locked by another program (flock)"});
    }
    termios before{};
    if (::tcgetattr(m_fd, &before) != 0) {
        return failed(failureFromErrno(shown, errno)); // no terminal at all
    }
    termios line = before;
    if (auto unsupported = applySettings(line, settings)) {
        return failed(PortFailure{PortFailure::Kind::BadSettings, shown, *unsupported});
    }
    if (::tcsetattr(m_fd, TCSANOW, &line) != 0) {
        return failed(failureFromErrno(shown, errno));
    }
    // Later openers are refused while we hold it, as they are by other
    // serial programs.
    ::ioctl(m_fd, TIOCEXCL);
    m_settingsBefore = std::make_unique<termios>(before);

    m_readNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_readNotifier.get(), &QSocketNotifier::activated, m_readNotifier.get(),
                     [this] { onReadable(); });
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    QObject::connect(m_writeNotifier.get(), &QSocketNotifier::activated, m_writeNotifier.get(),
                     [this] { onWritable(); });
    m_lineCounters = m_readLineCounters(m_fd);
    openPorts().insert(this);
    return std::nullopt;
}

bool SystemSerialPort::isDeviceOpen() const
{
    return m_fd >= 0;
}

void SystemSerialPort::closeDevice()
{
    // Whatever has not left by now is dropped, in our queue and the
    // driver's alike, so that no part of a frame goes out later. What has
    // left the driver's queue may still be in the UART's FIFO or a USB
    // adapter's buffer: the line's settings go back only once it is on the
    // wire, or its tail would go out at the restored speed. With the queue
    // empty the kernel bounds that wait by the FIFO's own time.
    if (queuedOutput() > 0) {
        dropOutput();
    } else {
        ::tcdrain(m_fd);
    }
    retire(m_readNotifier);
    retire(m_writeNotifier);
    if (m_settingsBefore) {
        ::tcsetattr(m_fd, TCSANOW, m_settingsBefore.get());
        m_settingsBefore.reset();
    }
    ::ioctl(m_fd, TIOCNXCL);
    releaseDevice();
    m_unwritten.clear();
    openPorts().erase(this);
}

void SystemSerialPort::releaseDevice()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_lockFile.empty()) {
        UnixPortLocks::removeLock(m_lockFile);
        m_lockFile.clear();
    }
}

void SystemSerialPort::writeToDevice(std::string_view bytes)
{
    // Leaves from the event loop, as the driver takes it.
    m_unwritten.append(bytes);
    m_writeNotifier->setEnabled(true);
}

int SystemSerialPort::queuedOutput() const
{
    if (m_fd < 0) {
        return 0;
    }
    return static_cast<int>(m_unwritten.size()) + outputQueuedInDriver(m_fd);
}

bool SystemSerialPort::writeQueued()
{
    while (!m_unwritten.empty()) {
        const ssize_t written = ::write(m_fd, m_unwritten.data(), m_unwritten.size());
        if (written < 0) {
            return errno == EAGAIN || errno == EINTR;
        }
        m_unwritten.erase(0, static_cast<std::size_t>(written));
    }
    return true;
}

void SystemSerialPort::waitForOutput(QDeadlineTimer deadline)
{
    while (m_fd >= 0 && !deadline.hasExpired()) {
        if (!m_unwritten.empty()) {
            pollfd writable{m_fd, POLLOUT, 0};
            const int waitMs = static_cast<int>(std::min<qint64>(deadline.remainingTime(), 50));
            if (::poll(&writable, 1, waitMs) > 0 && !writeQueued()) {
                m_unwritten.clear(); // nothing more can leave a failed device
                loseDevice();
                return;
            }
        } else if (outputQueuedInDriver(m_fd) > 0) {
            QThread::msleep(1);
        } else {
            return;
        }
    }
}

void SystemSerialPort::dropOutput()
{
    m_unwritten.clear();
    ::tcflush(m_fd, TCOFLUSH);
}

void SystemSerialPort::dropInput()
{
    ::tcflush(m_fd, TCIFLUSH);
}

void SystemSerialPort::onReadable()
{
    const Reading reading = readWhatArrived();
    if (reading.failed) {
        loseDeviceAfter(reading);
        return;
    }
    if (receiveEventDue(reading.kept)) {
        raise(CommEvents::comEvReceive);
    }
    checkLineCounters();
}

BufferedSerialPort::Reading SystemSerialPort::readWhatArrived()
{
    // What has arrived is taken off the line, so that the notifier rests;
    // what does not fit the receive buffer goes. With no minimum count set,
    // a read of an empty line returns nothing rather than failing. Nothing
    // at the first read is a hang-up (a device unplugged, the far end of a
    // pseudo-terminal closed) only when the line says so: another program
    // reading the same line may have taken the bytes.
    Reading reading;
    char received[kReadSize];
    for (int turn = 0; turn < kReadsPerWake; ++turn) {
        const ssize_t length = ::read(m_fd, received, sizeof received);
        if (length < 0 && (errno == EAGAIN || errno == EINTR)) {
            break;
        }
        if (length < 0 || (length == 0 && turn == 0 && isHungUp(m_fd))) {
            reading.failed = true;
            break;
        }
        if (length == 0) {
            break;
        }
        const std::string_view bytes(received, static_cast<std::size_t>(length));
        reading.kept = keepReceived(bytes) || reading.kept;
        if (bytes.size() < sizeof received) {
            break;
        }
    }
    return reading;
}

void SystemSerialPort::onWritable()
{
    if (!writeQueued()) {
        loseDevice();
        return;
    }
    if (!m_unwritten.empty()) {
        return; // the rest when the driver has room
    }
    m_writeNotifier->setEnabled(false);
    if (sThreshold() > 0) {
        raise(CommEvents::comEvSend);
    }
    checkLineCounters();
}

void SystemSerialPort::checkLineCounters()
{
    if (!m_lineCounters || m_fd < 0) {
        return;
    }
    const std::optional<LineCounters> now = m_readLineCounters(m_fd);
    if (!now) {
        return;
    }
    const std::vector<std::int16_t> events = eventsBetween(*m_lineCounters, *now);
    m_lineCounters = now;
    for (const std::int16_t event : events) {
        raise(event);
    }
}

std::unique_ptr<SerialPort> makeMachinePort()
{
    return std::make_unique<SystemSerialPort>();
}
