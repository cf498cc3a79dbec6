#pragma once

#include "SynthesizerSetup.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QSpinBox;

// The synthesizer's setup on the port in use: the reference's correction in
// ppm (typed, or computed from a measurement of the last frequency sent),
// the offset of an IF and the multiplier.
class SynthesizerSetupDialog final : public QDialog
{
    Q_OBJECT

public:
    // lastWireHz: what the synthesizer was last told, for a measurement.
    SynthesizerSetupDialog(const SynthesizerSetup& setup, std::optional<std::int32_t> lastWireHz,
                           const QString& device, QWidget* parent = nullptr);

    // What the dialog holds, once it was accepted.
    SynthesizerSetup setup() const { return m_setup; }

    void accept() override;

private:
    void calibrate();

    std::optional<std::int32_t> m_lastWireHz;
    SynthesizerSetup m_setup;
    QLineEdit* m_ppm = nullptr;
    QLineEdit* m_offset = nullptr;
    QSpinBox* m_multiplier = nullptr;
    QLineEdit* m_measured = nullptr;
    QLabel* m_problem = nullptr;
};
