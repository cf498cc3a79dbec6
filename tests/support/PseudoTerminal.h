#pragma once

#include <string>

// A pseudo-terminal standing in for the serial device. The test holds the
// master side; the port under test opens the slave by its path.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }
    // The lock file Qt SerialPort keeps while the slave is open:
    // /dev/pts/3 -> /var/lock/LCK..pts_3.
    std::string lockFilePath() const;

    // Whatever reaches the master within timeoutMs, stopping early once
    // expectedBytes have arrived. Runs the Qt event loop while waiting.
    std::string readFromMaster(std::size_t expectedBytes, int timeoutMs = 2000);
    // Whatever is readable at the master now, without waiting.
    std::string drainMaster();
    void writeToMaster(const std::string& bytes);
    // The far end hangs up.
    void closeMaster();

private:
    int m_master = -1;
    std::string m_slavePath;
};
