#pragma once

#include "FrequencyFrame.h"
#include "NumberFormat.h"

#include <QObject>

#include <cstdint>
#include <optional>

class DigitTuner;
class KeyboardScrollBar;
class QLineEdit;
class SetFrequencyAction;

// The window's three frequency fields and their scroll bars: each bar fills
// its field, a digit steps at a time (DigitTuner), and a frequency shows in
// all six at once. The controls are the form's; this part borrows them.
class FrequencyEntry final : public QObject
{
    Q_OBJECT

public:
    struct Column
    {
        QLineEdit* field;
        KeyboardScrollBar* bar;
    };

    // action: whose dial range a digit steps within; outlives this part.
    FrequencyEntry(Column megahertz, Column kilohertz, Column hertz, NumberFormat numberFormat,
                   const SetFrequencyAction& action, QObject* parent);

    // What the fields say.
    FrequencyFields fields() const;
    // The same, read as a frequency with the user's decimal point.
    FrequencyResult result() const;
    // Where that is a frequency.
    std::optional<std::int32_t> frequency() const;
    // The fields and their bars say frequencyHz; the bars tell nothing.
    void show(std::int32_t frequencyHz);

signals:
    // The user moved a bar or stepped a digit: the fields say something new.
    void changedByUser();

private:
    void stepDigit(QLineEdit* box, std::int64_t placeHz, int steps);

    void hsbMHz_Change();
    void hsbMHz_Scroll();
    void hsbKHz_Change();
    void hsbKHz_Scroll();
    void hsbHz_Change();
    void hsbHz_Scroll();

    QLineEdit* txtMHz;
    KeyboardScrollBar* hsbMHz;
    QLineEdit* txtKHz;
    KeyboardScrollBar* hsbKHz;
    QLineEdit* txtHz;
    KeyboardScrollBar* hsbHz;
    NumberFormat m_numberFormat;
    const SetFrequencyAction& m_action;
    DigitTuner* m_digitTuner = nullptr;
};
