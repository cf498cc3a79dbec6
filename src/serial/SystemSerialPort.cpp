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

// The communications control's default queue sizes.
constexpr int kOutBufferSize = 512;
constexpr int kInBufferSize = 1024;
// What closing allows beyond the queued bytes' own time on the line, and at
// the most in all: a stalled line must not hold the program's end.
constexpr int kDrainMarginMs = 100;
constexpr int kDrainLimitMs = 1000;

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
    : m_deviceOf(std::move(deviceOf)), m_readLineCounters(std::move(readLineCounters)),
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
                         if (m_closing) {
                             return;
                         }
                         if (error == QSerialPort::ResourceError ||
                             error == QSerialPort::ReadError || error == QSerialPort::WriteError) {
                             onDeviceLost();
                         }
                     });
}

void SystemSerialPort::setCommPort(std::int16_t portNumber)
{
    m_commPort = portNumber;
}

void SystemSerialPort::setDevice(std::string device)
{
    m_device = std::move(device);
}

std::string SystemSerialPort::device() const
{
    return m_device.empty() ? m_deviceOf(m_commPort) : m_device;
}

void SystemSerialPort::setSettings(std::string_view settings)
{
    m_settings = settings;
}

void SystemSerialPort::setRThreshold(std::int16_t count)
{
    m_rThreshold = count;
}

void SystemSerialPort::setSThreshold(std::int16_t count)
{
    m_sThreshold = count;
}

bool SystemSerialPort::PortOpen() const
{
    return m_serial->isOpen();
}

std::optional<PortFailure> SystemSerialPort::setPortOpen(bool open)
{
    if (open == PortOpen()) {
        return std::nullopt;
    }
    if (open) {
        return this->open();
    }
    close();
    return std::nullopt;
}

std::optional<PortFailure> SystemSerialPort::open()
{
    const std::string shown = device();
    const std::optional<PortSettings> settings = parsePortSettings(m_settings);
    if (!settings) {
        return PortFailure{PortFailure::Kind::BadSettings, shown, "\"" + m_settings + "\""};
    }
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
    applySettings(*m_serial, *settings);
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
    m_inBuffer.clear();
    m_inBufferOverflowed = false;
    m_lineCounters = m_readLineCounters(m_serial->handle());
    openPorts().insert(this);
    return std::nullopt;
}

void SystemSerialPort::close()
{
    if (!m_serial->isOpen()) {
        return;
    }
    m_closing = true;
    drainForAtMost(drainMilliseconds());
    // Whatever has not left by now is dropped, in Qt's queue and the
    // driver's alike, so that no part of a frame goes out later.
    if (m_serial->bytesToWrite() > 0 ||
        outputQueuedInDriver(static_cast<int>(m_serial->handle())) > 0) {
        m_serial->clear(QSerialPort::Output);
    }
    m_serial->close();
    m_serial->clearError();
    // Nothing of this opening is reported after it has ended.
    m_events.clear();
    openPorts().erase(this);
    m_closing = false;
}

int SystemSerialPort::drainMilliseconds() const
{
    const std::optional<PortSettings> settings = parsePortSettings(m_settings);
    const auto queued = static_cast<double>(
        m_serial->bytesToWrite() + outputQueuedInDriver(static_cast<int>(m_serial->handle())));
    const double lineMs = settings ? queued * secondsPerCharacter(*settings) * 1000 : 0;
    return std::min(kDrainLimitMs, static_cast<int>(std::ceil(lineMs)) + kDrainMarginMs);
}

void SystemSerialPort::drainForAtMost(int milliseconds)
{
    const int fd = static_cast<int>(m_serial->handle());
    QDeadlineTimer deadline(milliseconds);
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

int SystemSerialPort::OutBufferSize() const
{
    return kOutBufferSize;
}

int SystemSerialPort::OutBufferCount() const
{
    return PortOpen() ? static_cast<int>(m_serial->bytesToWrite()) : 0;
}

void SystemSerialPort::setOutput(std::string_view bytes)
{
    if (!PortOpen() || bytes.empty()) {
        return;
    }
    if (OutBufferCount() + static_cast<int>(bytes.size()) > OutBufferSize()) {
        raise(CommEvents::comEventTxFull);
        return;
    }
    m_serial->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void SystemSerialPort::setOnComm(std::function<void()> handler)
{
    m_events.setHandler(std::move(handler));
}

std::int16_t SystemSerialPort::CommEvent() const
{
    return m_events.current();
}

int SystemSerialPort::InBufferSize() const
{
    return kInBufferSize;
}

int SystemSerialPort::InBufferCount() const
{
    return static_cast<int>(m_inBuffer.size());
}

void SystemSerialPort::onReadyRead()
{
    const QByteArray received = m_serial->readAll();
    const auto room = static_cast<qsizetype>(kInBufferSize - m_inBuffer.size());
    const qsizetype kept = std::min(room, received.size());
    m_inBuffer.append(received.constData(), static_cast<std::size_t>(kept));
    if (kept > 0 && m_rThreshold > 0) {
        raise(CommEvents::comEvReceive);
    }
    // The buffer is never read, so once full it stays full: one report.
    if (kept < received.size() && !m_inBufferOverflowed) {
        m_inBufferOverflowed = true;
        raise(CommEvents::comEventRxOver);
    }
    checkLineCounters();
}

void SystemSerialPort::onBytesWritten()
{
    if (m_sThreshold > 0 && m_serial->bytesToWrite() == 0) {
        raise(CommEvents::comEvSend);
    }
    checkLineCounters();
}

void SystemSerialPort::onDeviceLost()
{
    if (!m_serial->isOpen()) {
        return;
    }
    // Nothing can be handed to a device that is gone; close without flushing.
    m_serial->close();
    m_serial->clearError();
    openPorts().erase(this);
    raise(CommEvents::deviceLost);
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

void SystemSerialPort::raise(std::int16_t event)
{
    m_events.raise(event);
}

std::unique_ptr<SerialPort> makeMachinePort()
{
    return std::make_unique<SystemSerialPort>();
}
