#pragma once

#include "FrequencyFields.h"

#include <QObject>

#include <cstdint>
#include <string>

class FrequencyLine;
class QWidget;
class SetFrequencyAction;
class StatusLine;

// The window's own dial on its way to the line, Set's and live tuning's:
// the status line follows each frame (or generator's setting) to what
// became of it, or says why none was sent.
class DialSender final : public QObject
{
    Q_OBJECT

public:
    // window: its parent. All outlive it.
    DialSender(QWidget& window, SetFrequencyAction& action, FrequencyLine& line,
               StatusLine& statusLine);

    // Set: the dial the fields say, or why there is none.
    void sendFields(const FrequencyFields& fields, const std::string& decimalPoint);
    // A turn of live tuning. Past the end of the range the line keeps what
    // it has, silently: a box for every notch would be in the way.
    void sendTuned(std::int32_t dialHz);

private:
    void send(std::int32_t dialHz);

    SetFrequencyAction& m_action;
    FrequencyLine& m_line;
    StatusLine& m_statusLine;
};
