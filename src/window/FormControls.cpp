/*
 * Builds the form's child widgets. Each factory creates a widget under the given parent, hands it
 * to place() for its object name, pixel geometry and font, then sets what is particular to its
 * kind. Qt's parent ownership deletes the widgets, so callers hold plain pointers.
 */
#include "FormControls.h"

#include "FieldFont.h"
#include "JapaneseFont.h"
#include "KeyboardScrollBar.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <limits>

namespace {

// Judges length alone, whatever the characters are.
class FieldLengthLimit final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Invalid makes QLineEdit drop the whole edit and keep its former text; exactly 32767
        // characters still pass.
        return input.size() <= kFieldCharacters ? Acceptable : Invalid;
    }
};

} // namespace

void place(QWidget* control, const char* name, Twips at, qreal fontPoints)
{
    // The horizontal dpi serves both axes: at 96 dpi, 15 twips make one pixel.
    const qreal dpi = control->logicalDpiX();
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(twipsToPixels(at.left, dpi), twipsToPixels(at.top, dpi),
                         twipsToPixels(at.width, dpi), twipsToPixels(at.height, dpi));
    if (fontPoints > 0) {
        control->setFont(japaneseGothic(fontPoints));
    }
}

KeyboardScrollBar* scrollBar(QWidget* parent, const char* name, Twips at, int maximum,
                             int largeStep, const QString& accessibleName)
{
    auto* bar = new KeyboardScrollBar(parent);
    // 0 points leaves the bar's font alone, as it draws no text.
    place(bar, name, at, 0);
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(largeStep);
    // valueChanged only once a drag ends; sliderMoved follows the drag.
    bar->setTracking(false);
    bar->setAccessibleName(accessibleName);
    return bar;
}

QLineEdit* textBox(QWidget* parent, const char* name, Twips at, const char* text,
                   const QString& widest, const QString& accessibleName)
{
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    place(box, name, at, 21.75);
    // Comes after place(), which has by then set the box's width and its 21.75-point font.
    fitFieldFont(box, widest);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setAccessibleName(accessibleName);
    // The limit is the validator's, which refuses a change whole; the line
    // edit's own would cut a paste short in silence.
    box->setMaxLength(std::numeric_limits<int>::max());
    // setValidator() takes no ownership; as the box's child, the validator is deleted with it.
    box->setValidator(new FieldLengthLimit(box));
    return box;
}

QLabel* label(QWidget* parent, const char* name, Twips at, const QString& caption)
{
    auto* text = new QLabel(caption, parent);
    place(text, name, at, 12);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return text;
}
