#include "DigitTuner.h"

#include "FrequencyStep.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A wheel notch, in eighths of a degree.
constexpr int kNotch = 120;

// The character under a point of a box: the text boundary nearest to half a
// digit left of the point is the left edge of the digit the point is over.
int characterAt(QLineEdit& box, QPointF point)
{
    const qreal halfDigit = QFontMetricsF(box.font()).horizontalAdvance(QLatin1Char('0')) / 2;
    return box.cursorPositionAt((point - QPointF(halfDigit, 0)).toPoint());
}

} // namespace

DigitTuner::DigitTuner(std::vector<Field> fields, char decimalPoint, QObject* parent)
    : QObject(parent), m_fields(std::move(fields)), m_decimalPoint(decimalPoint)
{
    for (const Field& field : m_fields) {
        field.box->installEventFilter(this);
    }
}

bool DigitTuner::eventFilter(QObject* watched, QEvent* event)
{
    const auto field = std::find_if(m_fields.begin(), m_fields.end(),
                                    [watched](const Field& each) { return each.box == watched; });
    if (field == m_fields.end()) {
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        m_wheelRemainder += wheel->angleDelta().y();
        const int notches = m_wheelRemainder / kNotch;
        m_wheelRemainder %= kNotch;
        if (notches != 0) {
            ask(*field, characterAt(*field->box, wheel->position()), notches);
        }
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int steps = key->key() == Qt::Key_Up ? 1 : key->key() == Qt::Key_Down ? -1 : 0;
        if (steps != 0 && key->modifiers() == Qt::NoModifier) {
            ask(*field, field->box->cursorPosition() - 1, steps);
            return true;
        }
    }
    return false;
}

void DigitTuner::ask(const Field& field, int characterIndex, int steps)
{
    const std::optional<std::int64_t> place =
        digitPlaceHz(field.name, field.box->text().toStdString(), characterIndex, m_decimalPoint);
    if (place) {
        emit stepAsked(field.box, *place, steps);
    }
}
