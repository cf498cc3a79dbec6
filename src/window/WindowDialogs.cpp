#include "WindowDialogs.h"

#include "DeviceDialog.h"
#include "LinePort.h"
#include "SetFrequencyAction.h"
#include "SweepDialog.h"
#include "SynthesizerSetupDialog.h"

WindowDialogs::WindowDialogs(QWidget& window, FrequencySweep& sweep, SetFrequencyAction& action,
                             const LinePort& port)
    : QObject(&window), m_window(window), m_sweep(sweep), m_action(action), m_port(port)
{
}

QString WindowDialogs::device() const
{
    return QString::fromStdString(m_port.device());
}

void WindowDialogs::showSweep()
{
    if (!m_sweepDialog) {
        m_sweepDialog = new SweepDialog(
            m_sweep, [this] { return m_port.device(); }, &m_window);
    }
    m_sweepDialog->show();
    m_sweepDialog->raise();
    m_sweepDialog->activateWindow();
}

void WindowDialogs::askForSetup()
{
    // Built when asked for: the window's start does not pay for it.
    SynthesizerSetupDialog dialog(m_action.setup(), m_action.lastWire(), device(), &m_window);
    // The dialog takes only a setup that leaves a dial to set.
    if (dialog.exec() == QDialog::Accepted && m_action.setSetup(dialog.setup())) {
        emit setupChosen(dialog.setup());
    }
}

void WindowDialogs::askForOtherPort()
{
    if (const auto device = askForDevice(&m_window, this->device())) {
        emit portChosen(*device);
    }
}
