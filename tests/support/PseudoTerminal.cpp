/*
 * Opens a pseudo-terminal in raw mode and plays the far end of the serial line from its master
 * side. Reads and writes there do not block; the waiting is done in short turns of the Qt event
 * loop, so that a port in the same thread can work meanwhile.
 */
#include "PseudoTerminal.h"

#include <QDeadlineTimer>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // The slave cannot be opened until it has been granted and unlocked, in that order.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // Copied into a string, since ptsname returns a buffer that a later call may overwrite.
    m_slavePath = ::ptsname(m_master);
    // The master sees the bytes exactly as written: no output processing on
    // the slave side's line discipline echo path.
    termios settings{};
    ::tcgetattr(m_master, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_master, TCSANOW, &settings);
}

PseudoTerminal::~PseudoTerminal()
{
    closeMaster();
}

std::string PseudoTerminal::readFromMaster(std::size_t expectedBytes, int timeoutMs)
{
    std::string received;
    QDeadlineTimer deadline(timeoutMs);
    // May return fewer bytes at the deadline, or more than expected if they arrive together.
    while (received.size() < expectedBytes && !deadline.hasExpired()) {
        QTest::qWait(1);
        received += drainMaster();
    }
    return received;
}

std::string PseudoTerminal::drainMaster()
{
    std::string received;
    char chunk[4096];
    // Ends on 0 or on -1, which is also what a non-blocking read gives when nothing is waiting.
    for (ssize_t count; (count = ::read(m_master, chunk, sizeof chunk)) > 0;) {
        received.append(chunk, static_cast<std::size_t>(count));
    }
    return received;
}

std::string PseudoTerminal::lockFilePath() const
{
    std::string name = m_slavePath.substr(std::string("/dev/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    return "/var/lock/LCK.." + name;
}

void PseudoTerminal::writeToMaster(const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(m_master, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else {
            QTest::qWait(1);
        }
    }
}

void PseudoTerminal::closeMaster()
{
    if (m_master >= 0) {
        ::close(m_master);
        // Makes a second close, such as the destructor's, do nothing.
        m_master = -1;
    }
}
