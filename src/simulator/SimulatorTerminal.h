#pragma once

#include <QString>

#include <termios.h>

class QTextStream;

// The simulator's end of a pseudo-terminal: the master it reads and
// answers on, and the slave the program opens, kept open so that the pty
// stays usable between the program's openings.
class SimulatorTerminal
{
public:
    SimulatorTerminal() = default;
    SimulatorTerminal(const SimulatorTerminal&) = delete;
    SimulatorTerminal& operator=(const SimulatorTerminal&) = delete;
    ~SimulatorTerminal();

    // Opens it, raw at 38400 bit/s: settings the program must change, so
    // that a program that sets nothing is seen. False (and a message) when
    // that fails.
    bool open(QTextStream& errors);
    int master() const { return m_master; }
    QString slavePath() const { return m_slavePath; }

    // The slave's settings as the program left them, seen from the master.
    bool lineSettings(termios& line) const;
    // Random bytes to the program, as a noisy line sends.
    void sendNoise() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

// What the program must have set: the speed, 8 data bits, no parity, one
// stop bit (or two where twoStopBits allows), raw. Empty when all is set.
struct LineExpectation
{
    speed_t speed = B9600;
    int bitsPerSecond = 9600;
    bool twoStopBits = false;
};
QString lineSettingsProblem(const termios& line, const LineExpectation& expected);
// The speed as bit/s, or 0 for one of the rare others.
int bitsPerSecond(speed_t speed);
