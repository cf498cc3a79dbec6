#pragma once

#include <QObject>
#include <QString>

class FrequencySweep;
class LinePort;
class QWidget;
class SetFrequencyAction;
class SweepDialog;
struct SynthesizerSetup;

// The dialogs the window's menu opens beside the memories': the sweep
// (made the first time, then kept, as a sweep runs on while the window is
// used), the synthesizer's setup and a device the port menu does not
// list.
class WindowDialogs final : public QObject
{
    Q_OBJECT

public:
    // window: the dialogs' parent. All outlive it.
    WindowDialogs(QWidget& window, FrequencySweep& sweep, SetFrequencyAction& action,
                  const LinePort& port);

    void showSweep();
    void askForSetup();
    void askForOtherPort();

signals:
    // The user changed the synthesizer's setup, which the Set action
    // already uses.
    void setupChosen(const SynthesizerSetup& setup);
    // The user named another device.
    void portChosen(const QString& device);

private:
    QString device() const;

    QWidget& m_window;
    FrequencySweep& m_sweep;
    SetFrequencyAction& m_action;
    const LinePort& m_port;
    SweepDialog* m_sweepDialog = nullptr;
};
