/*
 * Opens a pseudo-terminal that serves as the simulated serial device and judges the line settings
 * a client puts on it. After open has succeeded, lineSettings fetches the current settings and
 * lineSettingsProblem compares them with what is expected, returning an empty text when nothing
 * differs. Both ends stay open until the destructor.
 */
#include "SimulatorTerminal.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

SimulatorTerminal::~SimulatorTerminal()
{
    for (const int fd : {m_master, m_slave}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool SimulatorTerminal::open(QTextStream& errors)
{
    // Non-blocking, so that reads and writes on the master return at once instead of stalling the
    // simulator.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        errors << "orlend-dds-sim: no pseudo-terminal: " << std::strerror(errno) << Qt::endl;
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    // Holding the slave open as well keeps the master from seeing a hang-up whenever a client
    // closes the device.
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios line{};
    ::tcgetattr(m_slave, &line);
    ::cfmakeraw(&line);
    ::cfsetspeed(&line, B38400);
    ::tcsetattr(m_slave, TCSANOW, &line);
    return true;
}

bool SimulatorTerminal::lineSettings(termios& line) const
{
    // On a pseudo-terminal the master sees the slave's settings.
    return ::tcgetattr(m_master, &line) == 0;
}

void SimulatorTerminal::sendNoise() const
{
    char bytes[16];
    for (char& byte : bytes) {
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    // If the terminal's buffer is full, the noise is simply dropped.
    [[maybe_unused]] const ssize_t written = ::write(m_master, bytes, sizeof bytes);
}

QString lineSettingsProblem(const termios& line, const LineExpectation& expected)
{
    QStringList problems;
    if (cfgetospeed(&line) != expected.speed) {
        problems << QStringLiteral("speed is not %1 bit/s").arg(expected.bitsPerSecond);
    }
    // The character size is a field of several bits, so it is masked out and compared whole.
    if ((line.c_cflag & CSIZE) != CS8) {
        problems << QStringLiteral("not 8 data bits");
    }
    if (line.c_cflag & PARENB) {
        problems << QStringLiteral("parity is on");
    }
    if ((line.c_cflag & CSTOPB) && !expected.twoStopBits) {
        problems << QStringLiteral("2 stop bits");
    }
    if ((line.c_oflag & OPOST) || (line.c_lflag & (ICANON | ECHO | ISIG)) ||
        (line.c_iflag & (IXON | ICRNL | INLCR))) {
        problems << QStringLiteral("not raw");
    }
    return problems.join(QStringLiteral(", "));
}

int bitsPerSecond(speed_t speed)
{
    // The speed constants need not equal their rates, hence a table; a speed not listed gives 0.
    constexpr std::pair<speed_t, int> kSpeeds[] = {
        {B1200, 1200},     {B2400, 2400},     {B4800, 4800},     {B9600, 9600},
        {B19200, 19200},   {B38400, 38400},   {B57600, 57600},   {B115200, 115200},
        {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
    };
    for (const auto& [constant, rate] : kSpeeds) {
        if (constant == speed) {
            return rate;
        }
    }
    return 0;
}
