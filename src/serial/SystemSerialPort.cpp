#include "SystemSerialPort.h"

#include "CommEvents.h"
#include "MachinePort.h"
#include "PortSettings.h"

#include "UnixPortLocks.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

int outputQueuedInDriver([[maybe_unused]] int fd)
{
    int queued = 0;
#ifdef TIOCOUTQ
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0) {
        return 0;
    }
#endif
    return queued;
}

void applySettings(QSerialPort& serial, const PortSettings& settings)
{
    // In the order of PortSettings' enumerations.
    static constexpr QSerialPort::Parity parities[] = {
        QSerialPort::NoParity,   QSerialPort::EvenParity,  QSerialPort::OddParity,
        QSerialPort::MarkParity, QSerialPort::SpaceParity,
    };
    static constexpr QSerialPort::StopBits stopBits[] = {
        QSerialPort::OneStop,
        QSerialPort::OneAndHalfStop,
        QSerialPort::TwoStop,
    };
    serial.setBaudRate(settings.baudRate);
    serial.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    serial.setParity(parities[static_cast<int>(settings.parity)]);
    serial.setStopBits(stopBits[static_cast<int>(settings.stopBits)]);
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

} // namespace

SystemSerialPort::SystemSerialPort(DeviceOf deviceOf, LineCounterReader readLineCounters)
    : BufferedSerialPort(std::move(deviceOf)), m_readLineCounters(std::move(readLineCounters)),
      m_serial(std::make_unique<QSerialPort>())
{
    static const bool registered = std::atexit(closeOpenPortsAtExit) == 0;
    (void)registered;
    connectSignals();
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

void SystemSerialPort::connectSignals()
{
    QSerialPort* serial = m_serial.get();
    QObject::connect(serial, &QSerialPort::readyRead, serial, [this] { onReadyRead(); });
    QObject::connect(serial, &QSerialPort::bytesWritten, serial, [this] { onBytesWritten(); });
    QObject::connect(serial, &QSerialPort::errorOccurred, serial,
                     [this](QSerialPort::SerialPortError error) {
                         // A vanished device keeps raising read errors while
                         // the port stays "open"; one report and a closed
                         // port end that. Closing reports nothing.
                         if (error == QSerialPort::ResourceError ||
                             error == QSerialPort::ReadError || error == QSerialPort::WriteError) {
                             loseDevice();
                         }
                     });
}

std::optional<PortFailure> SystemSerialPort::openDevice(const std::string& shown,
                                                        const PortSettings& settings)
{
    // Qt names a missing device and a refused one alike in places; the
    // system's own answer is clearer to the user.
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
    if (auto failure = UnixPortLocks::checkLockDirectory(shown, lockDirectories.front())) {
        return failure;
    }

    m_serial->setPortName(QString::fromStdString(device));
    applySettings(*m_serial, settings);
    if (!m_serial->open(QIODevice::ReadWrite)) {
        const auto kind = m_serial->error() == QSerialPort::DeviceNotFoundError
                              ? PortFailure::Kind::NotFound
                          : m_serial->error() == QSerialPort::PermissionError
                              ? PortFailure::Kind::InUse // access() allowed it: a lock or TIOCEXCL
                              : PortFailure::Kind::Other;
        PortFailure failure{kind, shown, m_serial->errorString().toStdString()};
        m_serial->clearError();
        return failure;
    }
    if (!UnixPortLocks::lockDevice(static_cast<int>(m_serial->handle()))) {
        m_serial->close();
        m_serial->clearError();
        return PortFailure{PortFailure::Kind::InUse, shown, "locked by another program (flock)"};
    }
    m_lineCounters = m_readLineCounters(m_serial->handle());
    openPorts().insert(this);
    return std::nullopt;
}

bool SystemSerialPort::isDeviceOpen() const
{
    return m_serial->isOpen();
}

void SystemSerialPort::closeDevice()
{
    // Whatever has not left by now is dropped, in Qt's queue and the
    // driver's alike, so that no part of a frame goes out later.
    if (queuedOutput() > 0) {
        dropOutput();
    }
    m_serial->close();
    m_serial->clearError();
    openPorts().erase(this);
}

void SystemSerialPort::writeToDevice(std::string_view bytes)
{
    m_serial->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

int SystemSerialPort::queuedOutput() const
{
    if (!m_serial->isOpen()) {
        return 0;
    }
    return static_cast<int>(m_serial->bytesToWrite()) +
           outputQueuedInDriver(static_cast<int>(m_serial->handle()));
}

void SystemSerialPort::waitForOutput(QDeadlineTimer deadline)
{
    const int fd = static_cast<int>(m_serial->handle());
    while (m_serial->isOpen() && !deadline.hasExpired()) {
        if (m_serial->bytesToWrite() > 0) {
            m_serial->waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        } else if (outputQueuedInDriver(fd) > 0) {
            QThread::msleep(1);
        } else {
            return;
        }
    }
}

void SystemSerialPort::dropOutput()
{
    m_serial->clear(QSerialPort::Output);
}

void SystemSerialPort::onReadyRead()
{
    const QByteArray received = m_serial->readAll();
    const bool kept = keepReceived(
        std::string_view(received.constData(), static_cast<std::size_t>(received.size())));
    if (kept && rThreshold() > 0) {
        raise(CommEvents::comEvReceive);
    }
    checkLineCounters();
}

void SystemSerialPort::onBytesWritten()
{
    if (sThreshold() > 0 && m_serial->bytesToWrite() == 0) {
        raise(CommEvents::comEvSend);
    }
    checkLineCounters();
}

void SystemSerialPort::checkLineCounters()
{
    if (!m_lineCounters || !m_serial->isOpen()) {
        return;
    }
    const std::optional<LineCounters> now = m_readLineCounters(m_serial->handle());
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
