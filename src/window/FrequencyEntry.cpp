/*
 * Keeps three text fields and three scroll bars in step as one frequency split into MHz, kHz and
 * Hz. A bar's signal writes that bar's own field and emits changedByUser(); show() writes all six
 * controls with the bars silenced and emits nothing. A digit step joins the two: it reads the
 * fields, works out the next frequency, shows it and then emits. Reading goes by the fields' text
 * and does not consult the bars.
 */
#include "FrequencyEntry.h"

#include "DigitTuner.h"
#include "FrequencyStep.h"
#include "KeyboardScrollBar.h"
#include "SetFrequencyAction.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Pads with leading zeros, so 5 gives "005"; a longer number would not be cut.
QString threeDigits(int value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

} // namespace

FrequencyEntry::FrequencyEntry(Column megahertz, Column kilohertz, Column hertz,
                               NumberFormat numberFormat, const SetFrequencyAction& action,
                               QObject* parent)
    : QObject(parent), txtMHz(megahertz.field), hsbMHz(megahertz.bar), txtKHz(kilohertz.field),
      hsbKHz(kilohertz.bar), txtHz(hertz.field), hsbHz(hertz.bar),
      m_numberFormat(std::move(numberFormat)), m_action(action)
{
    const std::string& point = m_numberFormat.decimalPoint;
    // The tuner takes a single character, so a decimal point of any other length becomes '.' here;
    // result() still reads with the whole string.
    m_digitTuner =
        new DigitTuner({{txtMHz, FieldName::MHz}, {txtKHz, FieldName::KHz}, {txtHz, FieldName::Hz}},
                       point.size() == 1 ? point.front() : '.', this);

    // Both signals are needed: with tracking off, valueChanged comes for keys, the trough and the
    // end of a drag, sliderMoved during the drag. Letting go therefore announces the last dragged
    // figure once more.
    connect(hsbMHz, &QScrollBar::valueChanged, this, &FrequencyEntry::hsbMHz_Change);
    connect(hsbMHz, &QScrollBar::sliderMoved, this, &FrequencyEntry::hsbMHz_Scroll);
    connect(hsbKHz, &QScrollBar::valueChanged, this, &FrequencyEntry::hsbKHz_Change);
    connect(hsbKHz, &QScrollBar::sliderMoved, this, &FrequencyEntry::hsbKHz_Scroll);
    connect(hsbHz, &QScrollBar::valueChanged, this, &FrequencyEntry::hsbHz_Change);
    connect(hsbHz, &QScrollBar::sliderMoved, this, &FrequencyEntry::hsbHz_Scroll);
    connect(m_digitTuner, &DigitTuner::stepAsked, this, &FrequencyEntry::stepDigit);
}

FrequencyFields FrequencyEntry::fields() const
{
    return {txtMHz->text().toStdString(), txtKHz->text().toStdString(),
            txtHz->text().toStdString()};
}

FrequencyResult FrequencyEntry::result() const
{
    return computeFrequency(fields(), m_numberFormat.decimalPoint);
}

std::optional<std::int32_t> FrequencyEntry::frequency() const
{
    const FrequencyResult read = result();
    if (const auto* frequencyHz = std::get_if<std::int32_t>(&read)) {
        return *frequencyHz;
    }
    return std::nullopt;
}

void FrequencyEntry::show(std::int32_t frequencyHz)
{
    // 7005030 splits into 7, 5 and 30, which the fields show as "7", "005" and "030".
    const int megahertz = frequencyHz / 1000000;
    const int kilohertz = frequencyHz / 1000 % 1000;
    const int hertz = frequencyHz % 1000;
    // The bars follow quietly: each would otherwise tell of a frequency that
    // is half old, half new.
    for (auto [bar, value] : {std::pair{hsbMHz, megahertz}, {hsbKHz, kilohertz}, {hsbHz, hertz}}) {
        // Lives for one turn of the loop. Without it setValue() would run the bar's _Change
        // handler, which emits changedByUser().
        const QSignalBlocker quiet(bar);
        bar->setValue(value);
    }
    txtMHz->setText(QString::number(megahertz));
    txtKHz->setText(threeDigits(kilohertz));
    txtHz->setText(threeDigits(hertz));
}

void FrequencyEntry::stepDigit(QLineEdit* box, std::int64_t placeHz, int steps)
{
    const std::optional<std::int32_t> now = frequency();
    if (!now) {
        return; // the fields hold no frequency to step from
    }
    const auto next =
        static_cast<std::int32_t>(stepFrequency(*now, placeHz, steps, m_action.dialRange()));
    // The cursor keeps its digit: the fields are right-aligned.
    const auto fromTheEnd = box->text().size() - box->cursorPosition();
    // Replaces the text and with it the cursor position, so the distance from the end has to be
    // taken before this.
    show(next);
    // With the cursor at 1 in "99", the distance is 1, and "100" gets it at 2. From the start of
    // "100" the distance is 3, which in "99" would give -1, hence the floor of 0.
    box->setCursorPosition(
        static_cast<int>(std::max<qsizetype>(0, box->text().size() - fromTheEnd)));
    // show() is silent, so a step is announced here, once, when all six controls agree.
    emit changedByUser();
}

// While the thumb is dragged, sliderPosition leads value.
void FrequencyEntry::hsbMHz_Change()
{
    txtMHz->setText(QString::number(hsbMHz->value()));
    emit changedByUser();
}

void FrequencyEntry::hsbMHz_Scroll()
{
    txtMHz->setText(QString::number(hsbMHz->sliderPosition()));
    emit changedByUser();
}

void FrequencyEntry::hsbKHz_Change()
{
    txtKHz->setText(threeDigits(hsbKHz->value()));
    emit changedByUser();
}

void FrequencyEntry::hsbKHz_Scroll()
{
    txtKHz->setText(threeDigits(hsbKHz->sliderPosition()));
    emit changedByUser();
}

void FrequencyEntry::hsbHz_Change()
{
    txtHz->setText(threeDigits(hsbHz->value()));
    emit changedByUser();
}

void FrequencyEntry::hsbHz_Scroll()
{
    txtHz->setText(threeDigits(hsbHz->sliderPosition()));
    emit changedByUser();
}
