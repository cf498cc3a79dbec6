/*
 * Lets the user type in a frequency sweep, hands it to a shared FrequencySweep and shows how it
 * goes. start() reads the boxes in order and gives up at the first it cannot read, so the sweep
 * gets only settings that could be read. After that the sweep drives the dialog through its
 * signals: showFrame() tells of progress, showEnd() of the ending, and showRunning() keeps one of
 * Start and Stop enabled and the other disabled. The sweep is held by reference and has to outlive
 * the dialog.
 */
#include "SweepDialog.h"

#include "GeneratorLineText.h"
#include "SetOutcomeText.h"
#include "SweepPlan.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The parent owns the box and deletes it. The text may be any UTF-8, but the object name is read
// as Latin-1.
QLineEdit* entry(QWidget* parent, const char* name, const char* text)
{
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

SweepDialog::SweepDialog(FrequencySweep& sweep, std::function<std::string()> device,
                         QWidget* parent)
    : QDialog(parent), m_sweep(sweep), m_device(std::move(device))
{
    setWindowTitle(tr("掃引"));
    m_start = entry(this, "start", "1M");
    m_stop = entry(this, "stop", "2M");
    m_step = entry(this, "step", "10k");
    m_dwell = entry(this, "dwell", "100ms");
    m_repeat = new QSpinBox(this);
    m_repeat->setObjectName(QStringLiteral("repeat"));
    // A spin box shows its special value text in place of its minimum, so 0 appears as "until
    // stopped". start() passes that 0 on unchanged as the repeat count.
    m_repeat->setRange(0, 1'000'000);
    m_repeat->setValue(1);
    m_repeat->setSpecialValueText(tr("止めるまで"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("state"));
    m_state->setWordWrap(true);

    auto* form = new QFormLayout;
    // addRow() makes each label the buddy of its field, so Alt and the letter moves the focus
    // there. The letters have to differ from those of the two buttons below.
    form->addRow(tr("開始周波数(&A):"), m_start);
    form->addRow(tr("終了周波数(&O):"), m_stop);
    form->addRow(tr("ステップ(&T):"), m_step);
    form->addRow(tr("とどまる時間(&W):"), m_dwell);
    form->addRow(tr("回数(&R):"), m_repeat);

    auto* buttons = new QDialogButtonBox(this);
    // An action role neither accepts nor rejects the dialog, so it stays open when the sweep is
    // started or stopped.
    m_startButton = buttons->addButton(tr("開始(&S)"), QDialogButtonBox::ActionRole);
    m_startButton->setObjectName(QStringLiteral("startSweep"));
    m_stopButton = buttons->addButton(tr("停止(&P)"), QDialogButtonBox::ActionRole);
    m_stopButton->setObjectName(QStringLiteral("stopSweep"));
    buttons->addButton(QDialogButtonBox::Close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("周波数は 7074000、7.074M、7074k のように、"
                                    "時間は 100ms、0.5s のように入力します。"),
                                 this));
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_state);
    layout->addWidget(buttons);

    connect(m_startButton, &QPushButton::clicked, this, &SweepDialog::start);
    // Stop goes straight to the sweep. The buttons change only when its finished signal comes back
    // to showEnd().
    connect(m_stopButton, &QPushButton::clicked, &m_sweep, &FrequencySweep::stop);
    // Close hides the dialog and does not stop the sweep, whose signals stay connected and keep
    // the hidden widgets up to date.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&m_sweep, &FrequencySweep::frameSent, this, &SweepDialog::showFrame);
    connect(&m_sweep, &FrequencySweep::finished, this, &SweepDialog::showEnd);
    // A fate that lineFailure() has no text for empties the state.
    connect(&m_sweep, &FrequencySweep::lineFailed, this, [this](const GeneratorFate& fate) {
        m_state->setText(QString::fromStdString(GeneratorLineText::lineFailure(fate).value_or("")));
    });
    // The sweep may already be running when the dialog is made, so the buttons take its state
    // instead of assuming it is idle.
    showRunning(m_sweep.isRunning());
}

void SweepDialog::start()
{
    SweepSettings settings;
    // Same order as texts: readSweepFrequencies() answers with the index of the text it refuses,
    // so 2 leads to the step's box, which is named in the message and given the focus.
    QLineEdit* const frequencies[] = {m_start, m_stop, m_step};
    const std::string texts[] = {m_start->text().trimmed().toStdString(),
                                 m_stop->text().trimmed().toStdString(),
                                 m_step->text().trimmed().toStdString()};
    if (const auto bad = readSweepFrequencies({texts[0], texts[1], texts[2]}, settings)) {
        QLineEdit* box = frequencies[*bad];
        m_state->setText(
            tr("「%1」は周波数（ステップは 1Hz 以上）ではありません。").arg(box->text()));
        box->setFocus();
        return;
    }
    const auto dwell = readDwell(m_dwell->text().trimmed().toStdString());
    if (!dwell) {
        m_state->setText(
            tr("「%1」は時間（例: 10ms、0.5s、1 時間まで）ではありません。").arg(m_dwell->text()));
        m_dwell->setFocus();
        return;
    }
    settings.dwell = *dwell;
    settings.repeat = m_repeat->value();
    // A value here means the sweep did not start: the reason is shown and the buttons stay as they
    // were.
    if (const auto refusal = m_sweep.start(settings)) {
        m_state->setText(QString::fromStdString(SetOutcomeText::refusal(*refusal)));
        return;
    }
    // Asked of the sweep, not taken as true: one that has already ended when start() returns
    // leaves Start enabled.
    showRunning(m_sweep.isRunning());
}

void SweepDialog::showFrame(std::int32_t frequencyHz, std::int64_t done, std::int64_t count,
                            int pass)
{
    m_progress->setRange(0, static_cast<int>(std::min<std::int64_t>(count, 1'000'000'000)));
    m_progress->setValue(static_cast<int>(done));
    // Passes are counted from 0 and shown from 1: pass 0 reads as the first.
    m_state->setText(tr("%1 を出力中（%2回目）")
                         .arg(QString::fromStdString(SetOutcomeText::groupedHertz(frequencyHz)))
                         .arg(pass + 1));
}

void SweepDialog::showEnd(FrequencySweep::Ending ending, const SetOutcome& outcome)
{
    using Ending = FrequencySweep::Ending;
    switch (ending) {
    // Put in front of what the state already says, so the last frequency shown by showFrame()
    // stays readable after the end.
    case Ending::Done:
        m_state->setText(tr("終わりました。") + m_state->text());
        break;
    case Ending::Stopped:
        m_state->setText(tr("止めました。") + m_state->text());
        break;
    case Ending::Overtaken:
        m_state->setText(tr("ほかから周波数が設定されたので、止めました。"));
        break;
    case Ending::LineNotTakingData:
        // The device is asked for at this moment, so the message names the port in use now, not
        // the one at the time the dialog was made.
        m_state->setText(QString::fromStdString(SetOutcomeText::lineNotTakingData(m_device())));
        break;
    case Ending::PortLost:
        m_state->setText(QString::fromStdString(SetOutcomeText::refusal(outcome)));
        break;
    case Ending::LineFailed:
        break; // the state says it already (showLineFailure)
    }
    showRunning(false);
}

void SweepDialog::showRunning(bool running)
{
    m_startButton->setEnabled(!running);
    m_stopButton->setEnabled(running);
}
