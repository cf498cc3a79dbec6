#pragma once

#include "FrameScanner.h"
#include "SimulatorTerminal.h"

#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;
class QTextStream;
class QTimer;

// A stand-in synthesizer on a pseudo-terminal: the program opens the slave,
// this end reads the master and prints each frequency it would now output.
class VirtualSynthesizer final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool json = false;
        bool noise = false;             // send random bytes back
        std::optional<int> hangupAfter; // frames, then the far end hangs up
    };

    VirtualSynthesizer(Options options, QTextStream& out, QTextStream& errors);
    ~VirtualSynthesizer() override;

    // Opens the pseudo-terminal; false (and a message) when that fails.
    bool start();
    QString devicePath() const { return m_terminal.slavePath(); }

signals:
    void finished(int exitStatus);

private:
    void onReadable();
    void checkLineSettings();
    void report(const FrameScanner::Found& found);
    void sendNoise();
    void hangUp();

    Options m_options;
    QTextStream& m_out;
    QTextStream& m_errors;
    SimulatorTerminal m_terminal;
    QSocketNotifier* m_readable = nullptr;
    QTimer* m_noise = nullptr;
    FrameScanner m_scanner;
    int m_frames = 0;
    bool m_warnedSettings = false;
};
