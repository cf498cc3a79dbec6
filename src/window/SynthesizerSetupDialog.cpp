/*
 * Edits a synthesizer's setup and gives it back only if it passes every check. The fields start
 * from the setup handed in, and calibrate() can fill in the correction from a measured frequency.
 * accept() reads the fields again, shows the first problem it finds and leaves the dialog open, or
 * stores the result and closes. Until then setup() still returns what the dialog was opened with,
 * so Cancel needs no undoing.
 */
#include "SynthesizerSetupDialog.h"

#include "NumberReader.h"
#include "SetOutcomeText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

SynthesizerSetupDialog::SynthesizerSetupDialog(const SynthesizerSetup& setup,
                                               std::optional<std::int32_t> lastWireHz,
                                               const QString& device, QWidget* parent)
    : QDialog(parent), m_lastWireHz(lastWireHz), m_setup(setup)
{
    setWindowTitle(tr("DDSの補正・オフセット・逓倍"));
    setObjectName(QStringLiteral("synthesizerSetup"));

    // The correction is kept as a whole number of thousandths of a ppm, so 1.5 ppm is 1500.
    // ppmText() and readPpm() convert at the edges.
    m_ppm = new QLineEdit(QString::fromStdString(ppmText(setup.ppmThousandths)), this);
    m_ppm->setObjectName(QStringLiteral("ppm"));
    m_offset = new QLineEdit(QString::number(setup.offsetHz), this);
    m_offset->setObjectName(QStringLiteral("offset"));
    m_multiplier = new QSpinBox(this);
    m_multiplier->setObjectName(QStringLiteral("multiplier"));
    m_multiplier->setRange(1, kLargestMultiplier);
    m_multiplier->setValue(setup.multiplier);
    m_measured = new QLineEdit(this);
    m_measured->setObjectName(QStringLiteral("measured"));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("基準の補正（ppm）(&P):"), m_ppm);
    form->addRow(tr("オフセット（Hz、IF）(&O):"), m_offset);
    form->addRow(tr("逓倍(&M):"), m_multiplier);

    auto* calibration = new QGroupBox(tr("校正"), this);
    auto* calibrationForm = new QFormLayout(calibration);
    calibrationForm->addRow(new QLabel(
        lastWireHz ? tr("DDSに最後に送った周波数: %1。その出力を周波数カウンター"
                        "などで測り、測定値を入力します。")
                         .arg(QString::fromStdString(SetOutcomeText::groupedHertz(*lastWireHz)))
                   : tr("先に既知の周波数を設定してから、その出力を測ってください。"),
        calibration));
    calibrationForm->addRow(tr("測定値（Hz）(&E):"), m_measured);
    auto* compute = new QPushButton(tr("測定値から補正を計算(&C)"), calibration);
    compute->setObjectName(QStringLiteral("calibrate"));
    // Otherwise Enter in a field could press this button instead of OK.
    compute->setAutoDefault(false);
    // Without a positive last frequency there is nothing to compare a measurement with, so both
    // the button and its field are disabled.
    compute->setEnabled(lastWireHz.has_value() && *lastWireHz > 0);
    m_measured->setEnabled(compute->isEnabled());
    calibrationForm->addRow(compute);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("ポート %1 のDDS").arg(device), this));
    layout->addLayout(form);
    layout->addWidget(calibration);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(compute, &QPushButton::clicked, this, &SynthesizerSetupDialog::calibrate);
    // Goes to the override, so the checks run before QDialog::accept() can close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &SynthesizerSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SynthesizerSetupDialog::reject);
}

// Only writes the correction's field. The user can still change it, and it counts only once
// accept() has read it back.
void SynthesizerSetupDialog::calibrate()
{
    const auto read = readNumber(m_measured->text().toStdString(), notation::kMillihertz);
    const auto* measured = std::get_if<ExactNumber>(&read);
    // Three failures end in the same empty value and the same message: text that is not an exact
    // number, no last frequency, and a measurement ppmFromMeasurement() refuses.
    const std::optional<std::int64_t> ppm =
        measured && m_lastWireHz ? ppmFromMeasurement(*m_lastWireHz, measured->rounded())
                                 : std::nullopt;
    if (!ppm) {
        m_problem->setText(tr("測定値「%1」からは補正を計算できません。±1000ppm を超える"
                              "差は、入力の誤りとみなします。")
                               .arg(m_measured->text()));
        return;
    }
    m_problem->clear();
    m_ppm->setText(QString::fromStdString(ppmText(*ppm)));
}

void SynthesizerSetupDialog::accept()
{
    const std::optional<std::int64_t> ppm = readPpm(m_ppm->text().toStdString());
    const std::optional<std::int32_t> offset = readOffsetHertz(m_offset->text().toStdString());
    // Text that cannot be read and a correction too large either way get the same message. The
    // limit is in thousandths, hence the division by 1000 for the text; the one arg() fills both
    // places marked %1.
    if (!ppm || std::llabs(*ppm) > kLargestPpmThousandths) {
        m_problem->setText(tr("補正は -%1 から %1 までの ppm（小数点以下3桁まで）"
                              "で入力してください。")
                               .arg(kLargestPpmThousandths / 1000));
        return;
    }
    // Unlike the correction, the offset gets no range check here: whatever readOffsetHertz()
    // returns is taken.
    if (!offset) {
        m_problem->setText(tr("オフセットは -%1 から %1 までの Hz で"
                              "入力してください。")
                               .arg(kLargestOffsetHz));
        return;
    }
    const SynthesizerSetup setup{*ppm, *offset, m_multiplier->value()};
    // Values that are each acceptable alone may together leave no dial to set, so the three are
    // judged as one setup.
    if (!hasSettableDial(setup)) {
        m_problem->setText(QString::fromStdString(SetOutcomeText::noSettableDial()));
        return;
    }
    // Stored last, after every check, so that a refused attempt leaves m_setup as it was.
    m_setup = setup;
    QDialog::accept();
}
