#include "SetFrequencyAction.h"

#include "FrequencyView.h"
#include "MessageBoxService.h"
#include "SerialPort.h"
#include "SetFrequencyMessages.h"

#include <string_view>
#include <utility>

SetFrequencyAction::SetFrequencyAction(SerialPort& port, FrequencyView& view,
                                       MessageBoxService& messageBox, NumberFormat numberFormat)
    : m_port(port), m_view(view), m_messageBox(messageBox), m_numberFormat(std::move(numberFormat))
{
}

void SetFrequencyAction::run()
{
    // The port opens before the range test: a refused press leaves it open.
    if (!ensurePortOpen()) {
        return;
    }

    const FrequencyResult result = computeFrequency(m_view.fields(), m_numberFormat.decimalPoint);
    if (const auto* bad = std::get_if<FieldNotANumber>(&result)) {
        refuse(SetFrequencyMessages::fieldNotANumber(*bad));
        return;
    }
    if (std::holds_alternative<TotalOutOfRange>(result)) {
        refuse(SetFrequencyMessages::kOutOfRange);
        return;
    }
    const std::int32_t frequencyHz = std::get<std::int32_t>(result);
    const std::optional<EncodedCommand> command = encodeCommand(frequencyHz);
    if (!command) {
        refuse(SetFrequencyMessages::kOutOfRange);
        return;
    }

    const CommandFrame& frame = command->frame;
    if (m_port.OutBufferSize() - m_port.OutBufferCount() < static_cast<int>(frame.size())) {
        refuse(SetFrequencyMessages::transmitQueueFull());
        return;
    }
    for (const std::uint8_t byte : frame) {
        const char character = static_cast<char>(byte);
        m_port.setOutput(std::string_view(&character, 1));
    }
    m_view.setStatusCaption(statusText(frequencyHz, m_numberFormat.groupSeparator));
}

bool SetFrequencyAction::ensurePortOpen()
{
    if (m_port.PortOpen()) {
        return true;
    }
    if (const std::optional<PortFailure> failure = m_port.setPortOpen(true)) {
        refuse(SetFrequencyMessages::portNotOpened(*failure));
        return false;
    }
    return true;
}

void SetFrequencyAction::refuse(const std::string& text)
{
    m_messageBox.showCritical(text, SetFrequencyMessages::kTitle);
}
