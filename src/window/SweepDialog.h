#pragma once

#include "FrequencySweep.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// A sweep from the window: start, stop, step, dwell and passes, a progress
// bar, and Stop. Left open while the window is used: a Set, or a remote
// client's set, ends the sweep.
class SweepDialog final : public QDialog
{
    Q_OBJECT

public:
    // device: the port in use when the line stops taking data.
    SweepDialog(FrequencySweep& sweep, std::function<std::string()> device,
                QWidget* parent = nullptr);

private:
    void start();
    void showFrame(std::int32_t frequencyHz, std::int64_t done, std::int64_t count, int pass);
    void showEnd(FrequencySweep::Ending ending, const SetOutcome& outcome);
    void showRunning(bool running);

    FrequencySweep& m_sweep;
    std::function<std::string()> m_device;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_stop = nullptr;
    QLineEdit* m_step = nullptr;
    QLineEdit* m_dwell = nullptr;
    QSpinBox* m_repeat = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_state = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_stopButton = nullptr;
};
