/*
 * Plays the far end of a serial line on a pseudo-terminal and prints what it receives. start()
 * opens both ends and sets up the notifier; from then on the event loop drives everything. Bytes
 * read from the master go through the frame scanner, and each finding is printed as text or as a
 * JSON line. The line settings are checked as data arrives, until a first warning has been given.
 * On request a timer sends random bytes back, and finished() is emitted after a set number of
 * frames.
 */
#include "VirtualSynthesizer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What the program must have set: 9600 bit/s, 8 data bits, no parity,
// 1 stop bit, raw.
QString lineSettingsProblem(const termios& line)
{
    // Gathers every mismatch, so one warning can name several; an empty result means the line is
    // as expected.
    QStringList problems;
    // start() leaves the line raw at 38400, so a program that sets nothing is caught by this test.
    if (cfgetospeed(&line) != B9600) {
        problems << QStringLiteral("speed is not 9600 bit/s");
    }
    // CSIZE is a mask of several bits, so the field is compared whole.
    if ((line.c_cflag & CSIZE) != CS8) {
        problems << QStringLiteral("not 8 data bits");
    }
    if (line.c_cflag & PARENB) {
        problems << QStringLiteral("parity is on");
    }
    if (line.c_cflag & CSTOPB) {
        problems << QStringLiteral("2 stop bits");
    }
    // Any one of these flags can change, hold back or swallow bytes of a binary frame, or echo
    // them.
    if ((line.c_oflag & OPOST) || (line.c_lflag & (ICANON | ECHO | ISIG)) ||
        (line.c_iflag & (IXON | ICRNL | INLCR))) {
        problems << QStringLiteral("not raw");
    }
    return problems.join(QStringLiteral(", "));
}

} // namespace

// The streams are kept by reference and must outlive this object.
VirtualSynthesizer::VirtualSynthesizer(Options options, QTextStream& out, QTextStream& errors)
    : m_options(options), m_out(out), m_errors(errors)
{
}

VirtualSynthesizer::~VirtualSynthesizer()
{
    // A descriptor is still -1 when start() was not called or failed before opening it.
    for (const int fd : {m_master, m_slave}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool VirtualSynthesizer::start()
{
    // Non-blocking, so neither reading nor sending noise can stall the event loop. O_NOCTTY keeps
    // the terminal from becoming the simulator's controlling one.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The slave can be opened only after grantpt() and unlockpt(). The chain stops at the first
    // failure, so errno still belongs to it.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_errors << "orlend-dds-sim: no pseudo-terminal: " << std::strerror(errno) << Qt::endl;
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Settings the program must change: a program that sets nothing is seen.
    termios line{};
    ::tcgetattr(m_slave, &line);
    ::cfmakeraw(&line);
    ::cfsetspeed(&line, B38400);
    ::tcsetattr(m_slave, TCSANOW, &line);

    m_readable = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &VirtualSynthesizer::onReadable);
    if (m_options.noise) {
        m_noise = new QTimer(this);
        connect(m_noise, &QTimer::timeout, this, &VirtualSynthesizer::sendNoise);
        // 16 bytes every 20 ms make 800 bytes a second, below the 960 that 9600 bit/s 8N1 carries.
        m_noise->start(20);
    }
    return true;
}

void VirtualSynthesizer::onReadable()
{
    char chunk[4096];
    const ssize_t count = ::read(m_master, chunk, sizeof chunk);
    // An error here includes having nothing to read just now; the next activation tries again.
    if (count <= 0) {
        return;
    }
    // Checked before the frames are reported, so the warning precedes the output of the data that
    // revealed it.
    checkLineSettings();
    for (const FrameScanner::Found& found :
         m_scanner.feed(std::string_view(chunk, static_cast<std::size_t>(count)))) {
        report(found);
    }
}

void VirtualSynthesizer::checkLineSettings()
{
    // On a pseudo-terminal the master sees the slave's settings.
    termios line{};
    // While no problem has been found, each read checks again, so settings that go wrong later are
    // noticed too.
    if (m_warnedSettings || ::tcgetattr(m_master, &line) != 0) {
        return;
    }
    const QString problem = lineSettingsProblem(line);
    if (!problem.isEmpty()) {
        m_warnedSettings = true;
        m_errors << "orlend-dds-sim: warning: the line is not 9600 bit/s 8N1 raw (" << problem
                 << ")" << Qt::endl;
    }
}

void VirtualSynthesizer::report(const FrameScanner::Found& found)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    if (const auto* ignored = std::get_if<FrameScanner::IgnoredBytes>(&found)) {
        if (m_options.json) {
            m_out << QJsonDocument(QJsonObject{{QStringLiteral("time"), now},
                                               {QStringLiteral("ignoredBytes"),
                                                static_cast<qint64>(ignored->count)}})
                         .toJson(QJsonDocument::Compact)
                  << Qt::endl;
        } else {
            m_out << "ignored " << ignored->count << " bytes that are not a frame" << Qt::endl;
        }
        // Ignored bytes leave before the frame count below and do not bring the hang-up nearer.
        return;
    }
    const auto& frame = std::get<FrameScanner::Frame>(found);
    if (m_options.json) {
        QJsonArray bytes;
        for (const std::uint8_t byte : frame.bytes) {
            bytes.append(byte);
        }
        m_out << QJsonDocument(QJsonObject{{QStringLiteral("time"), now},
                                           {QStringLiteral("hertz"), frame.frequencyHz},
                                           {QStringLiteral("bytes"), bytes}})
                     .toJson(QJsonDocument::Compact)
              << Qt::endl;
    } else {
        // Digits are grouped as the locale has it, for reading; the JSON form keeps a plain
        // number.
        m_out << QLocale().toString(frame.frequencyHz) << " Hz" << Qt::endl;
    }
    // Frames are counted only when a limit is set. With a limit of 2 the first frame makes the
    // count 1, and the second makes it 2 and hangs up.
    if (m_options.hangupAfter && ++m_frames >= *m_options.hangupAfter) {
        hangUp();
    }
}

void VirtualSynthesizer::sendNoise()
{
    char bytes[16];
    for (char& byte : bytes) {
        // The upper bound is exclusive, so the values run from 0 to 255.
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    // When the program does not read and the buffer is full, the noise is dropped.
    [[maybe_unused]] const ssize_t written = ::write(m_master, bytes, sizeof bytes);
}

void VirtualSynthesizer::hangUp()
{
    m_errors << "orlend-dds-sim: hanging up after " << m_frames << " frames" << Qt::endl;
    // Only asks for the end; the descriptors are closed by the destructor.
    emit finished(0);
}
