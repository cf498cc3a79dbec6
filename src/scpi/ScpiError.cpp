/*
 * Writes an error entry as the text a client reads: the code, a comma and a quoted message.
 * scpiErrorText() looks the code up in kTexts, adds the entry's own detail, and has quoted() wrap
 * the result.
 */
#include "ScpiError.h"

#include <array>
#include <utility>

namespace {

// The standard texts, in English as every instrument gives them.
constexpr std::array<std::pair<int, const char*>, 21> kTexts{{
    {ScpiCode::kNoError, "No error"},
    {ScpiCode::kSyntax, "Syntax error"},
    {ScpiCode::kDataType, "Data type error"},
    {ScpiCode::kParameterNotAllowed, "Parameter not allowed"},
    {ScpiCode::kMissingParameter, "Missing parameter"},
    {ScpiCode::kUndefinedHeader, "Undefined header"},
    {ScpiCode::kHeaderSuffixOutOfRange, "Header suffix out of range"},
    {ScpiCode::kInvalidSuffix, "Invalid suffix"},
    {ScpiCode::kSuffixNotAllowed, "Suffix not allowed"},
    {ScpiCode::kBlockDataNotAllowed, "Block data not allowed"},
    {ScpiCode::kIllegalCharacterData, "Invalid character data"},
    {ScpiCode::kInitIgnored, "Init ignored"},
    {ScpiCode::kSettingsConflict, "Settings conflict"},
    {ScpiCode::kDataOutOfRange, "Data out of range"},
    {ScpiCode::kIllegalParameterValue, "Illegal parameter value"},
    {ScpiCode::kHardwareError, "Hardware error"},
    {ScpiCode::kHardwareMissing, "Hardware missing"},
    {ScpiCode::kDataStale, "Data corrupt or stale"},
    {ScpiCode::kQueueOverflow, "Queue overflow"},
    {ScpiCode::kInputBufferOverrun, "Input buffer overrun"},
    {ScpiCode::kQueryInterrupted, "Query INTERRUPTED"},
}};

// A string's own quotes are doubled inside it, as IEEE 488.2 quotes them.
std::string quoted(const std::string& text)
{
    // The text say "hi" comes out as "say ""hi""", so a reader can tell an inner quote from the
    // closing one.
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

} // namespace

std::string scpiErrorText(const ScpiError& error)
{
    // Stands for a code that kTexts does not list, so the entry still has a message.
    std::string text = "Error";
    for (const auto& [code, standard] : kTexts) {
        if (code == error.code) {
            text = standard;
        }
    }
    // The detail follows the standard text inside the same quotes: -221,"Settings conflict;
    // FREQuency:MODE is CW".
    if (!error.detail.empty()) {
        text += "; " + error.detail;
    }
    // Quoting comes last, so that quotes within the detail are doubled too.
    return std::to_string(error.code) + "," + quoted(text);
}
