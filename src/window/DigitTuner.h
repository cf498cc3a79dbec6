#pragma once

#include "FrequencyFrame.h"

#include <QObject>

#include <cstdint>
#include <vector>

class QLineEdit;

// Tunes a digit at a time: the mouse wheel over a field steps the digit
// under the pointer, Up and Down in a field the digit left of the text
// cursor. It says which step was asked for; the window does the rest.
class DigitTuner final : public QObject
{
    Q_OBJECT

public:
    struct Field
    {
        QLineEdit* box;
        FieldName name;
    };

    DigitTuner(std::vector<Field> fields, char decimalPoint, QObject* parent = nullptr);

signals:
    // steps (negative: down) of the digit worth placeHz hertz, asked for in
    // box.
    void stepAsked(QLineEdit* box, std::int64_t placeHz, int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask(const Field& field, int characterIndex, int steps);

    std::vector<Field> m_fields;
    char m_decimalPoint;
    // A fine-grained wheel's eighths of a degree short of a whole notch.
    int m_wheelRemainder = 0;
};
