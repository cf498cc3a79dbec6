#pragma once

#include "NumberFormat.h"

class FrequencyView;
class MessageBoxService;
class SerialPort;

// What the Set button does: open the port if needed, compute the frequency
// from the fields, and either refuse it in a message box or send the command
// and show what is being output. Nothing is written unless the whole command
// can be.
class SetFrequencyAction
{
public:
    SetFrequencyAction(SerialPort& port, FrequencyView& view, MessageBoxService& messageBox,
                       NumberFormat numberFormat);

    void run();

private:
    bool ensurePortOpen();
    void refuse(const std::string& text);

    SerialPort& m_port;
    FrequencyView& m_view;
    MessageBoxService& m_messageBox;
    NumberFormat m_numberFormat;
};
