/*
 * Keeps the current step and the count of sends behind it, which the family classes drive through
 * send(), sendAgain() and fail().
 */
#include "IdentificationSteps.h"

void IdentificationSteps::send(GeneratorCommand command)
{
    m_step = SendCommand{std::move(command)};
    m_attempts = 1;
}

bool IdentificationSteps::sendAgain()
{
    const auto* sending = std::get_if<SendCommand>(&m_step);
    // The count includes the first send, so a read gets true after two timeouts and false after
    // the third.
    if (!sending || sending->command.writes || m_attempts >= kReadAttempts) {
        return false;
    }
    ++m_attempts;
    return true;
}

void IdentificationSteps::fail(IdentificationFailure failure, std::string modelName)
{
    m_step = NotIdentified{m_family, failure, std::move(modelName)};
}
