#include "SdgDialect.h"

#include "ScpiError.h"
#include "ScpiParameter.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace SdgDialect {

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        parts.push_back(trimmed(text.substr(at, end - at)));
        if (end == text.size()) {
            return parts;
        }
        at = end + 1;
    }
}

// "C1:" and the like: the channel's number and the length of the prefix.
std::optional<std::pair<int, std::size_t>> channelPrefix(std::string_view text)
{
    if (text.size() < 3 || std::toupper(static_cast<unsigned char>(text[0])) != 'C') {
        return std::nullopt;
    }
    std::size_t at = 1;
    int channel = 0;
    while (at < text.size() && at < 4 && std::isdigit(static_cast<unsigned char>(text[at]))) {
        channel = channel * 10 + (text[at] - '0');
        ++at;
    }
    if (at == 1 || at >= text.size() || text[at] != ':') {
        return std::nullopt;
    }
    return std::pair{channel, at + 1};
}

// The values BSWV keeps beside the frequency, and the units they may be
// written with (the longest first).
struct KeptValue
{
    const char* key;
    std::string Wave::*field;
    std::vector<std::string_view> units;
};

const KeptValue* keptValue(const std::string& key)
{
    static const std::vector<KeptValue> kept = {
        {"AMP", &Wave::amplitude, {"VPP", "V"}},
        {"OFST", &Wave::offset, {"V"}},
        {"PHSE", &Wave::phase, {}},
    };
    const auto found = std::find_if(kept.begin(), kept.end(),
                                    [&key](const KeptValue& row) { return key == row.key; });
    return found == kept.end() ? nullptr : &*found;
}

// A decimal number as the SDG writes one (-0.5, 2, 1e-3), its unit left
// off; nothing when it is none.
std::optional<std::string> decimal(std::string_view value,
                                   const std::vector<std::string_view>& units)
{
    std::string text = upper(value);
    for (const std::string_view suffix : units) {
        if (text.size() > suffix.size() && text.ends_with(suffix)) {
            text.resize(text.size() - suffix.size());
            break;
        }
    }
    std::size_t at = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (std::isdigit(static_cast<unsigned char>(text[at]))) {
            digits = true;
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits && at < text.size() && text[at] == 'E') {
        ++at;
        at += at < text.size() && (text[at] == '-' || text[at] == '+') ? 1 : 0;
        const std::size_t exponent = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        digits = at > exponent;
    }
    if (!digits || at != text.size()) {
        return std::nullopt;
    }
    return std::string(value.substr(0, text.size()));
}

// One message's run: the answers so far, and where refusals go.
struct Run
{
    ScpiInstrument& instrument;
    Wave& wave;
    const ScpiInstrument::FailureCount& clientFailures;
    std::vector<std::string> answers;

    void refuse(int code, std::string detail = {})
    {
        instrument.status().report({code, std::move(detail)});
    }

    void basicWave(std::string_view parameters);
    void output(std::string_view parameters);
    std::string basicWaveAnswer() const;
};

void Run::basicWave(std::string_view parameters)
{
    const std::vector<std::string_view> items = split(parameters, ',');
    if (items.size() % 2 != 0 || parameters.empty()) {
        refuse(ScpiCode::kMissingParameter, "BSWV takes pairs of a name and a value");
        return;
    }
    // Every pair is read before any is kept: a refused one keeps none.
    Wave next = wave;
    std::optional<std::int64_t> frequencyHz;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        const std::string key = upper(items[i]);
        const std::string_view value = items[i + 1];
        if (key == "WVTP") {
            if (upper(value) != "SINE") {
                refuse(ScpiCode::kIllegalParameterValue, "the synthesizer makes a sine alone");
                return;
            }
        } else if (key == "FRQ") {
            const ScpiNumeric hertz = readScpiNumeric(value, ScpiQuantity::Hertz);
            if (const auto* error = std::get_if<ScpiError>(&hertz)) {
                instrument.status().report(*error);
                return;
            }
            const auto* number = std::get_if<std::int64_t>(&hertz);
            const auto [lowest, highest] = instrument.target().frequencyRange();
            if (!number) {
                refuse(ScpiCode::kIllegalParameterValue, "FRQ takes a number");
                return;
            }
            if (*number < lowest || *number > highest) {
                refuse(ScpiCode::kDataOutOfRange);
                return;
            }
            frequencyHz = *number;
        } else if (const KeptValue* kept = keptValue(key)) {
            const auto number = decimal(value, kept->units);
            if (!number) {
                refuse(ScpiCode::kIllegalParameterValue, key + " takes a number");
                return;
            }
            next.*(kept->field) = *number;
        } else {
            refuse(ScpiCode::kParameterNotAllowed, key);
            return;
        }
    }
    wave = next;
    if (frequencyHz) {
        ScpiTarget& target = instrument.target();
        // As a frequency of SCPI's: it ends a sweep now.
        if (target.sweeping()) {
            target.stopSweep();
        }
        target.setFrequency(*frequencyHz, instrument.pendingOperation(clientFailures));
    }
}

void Run::output(std::string_view parameters)
{
    const std::vector<std::string_view> items = split(parameters, ',');
    Wave next = wave;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = upper(items[i]);
        if (item == "ON" || item == "OFF") {
            next.outputOn = item == "ON";
        } else if (item == "LOAD" && i + 1 < items.size() &&
                   (upper(items[i + 1]) == "50" || upper(items[i + 1]) == "HZ")) {
            next.load = upper(items[++i]);
        } else {
            refuse(ScpiCode::kIllegalParameterValue, "OUTP takes ON, OFF and LOAD,50|HZ");
            return;
        }
    }
    wave = next;
}

std::string Run::basicWaveAnswer() const
{
    return "C1:BSWV WVTP,SINE,FRQ," + std::to_string(instrument.target().frequency()) + "HZ,AMP," +
           wave.amplitude + "V,OFST," + wave.offset + "V,PHSE," + wave.phase;
}

} // namespace

bool isSdgMessage(std::string_view message)
{
    const std::string_view text = trimmed(message);
    return upper(text.substr(0, 12)) == "IDN-SGLT-PRI" || channelPrefix(text).has_value();
}

std::string run(std::string_view message, ScpiInstrument& instrument, Wave& wave,
                const ScpiInstrument::FailureCount& clientFailures)
{
    Run running{instrument, wave, clientFailures, {}};
    std::optional<int> channel;
    for (std::string_view command : split(trimmed(message), ';')) {
        if (command.empty()) {
            continue;
        }
        if (const auto prefix = channelPrefix(command)) {
            channel = prefix->first;
            command.remove_prefix(prefix->second);
        }
        const std::size_t space = std::min(command.find(' '), command.size());
        const std::string header = upper(command.substr(0, space));
        const std::string_view parameters = trimmed(command.substr(space));
        if (header == "IDN-SGLT-PRI?") {
            running.answers.emplace_back(kIdentity);
            continue;
        }
        if (!channel) {
            running.refuse(ScpiCode::kUndefinedHeader, header);
            continue;
        }
        if (*channel != 1) {
            running.refuse(ScpiCode::kHeaderSuffixOutOfRange,
                           "the synthesizer has channel 1 alone");
            continue;
        }
        if (header == "BSWV") {
            running.basicWave(parameters);
        } else if (header == "BSWV?") {
            running.answers.push_back(running.basicWaveAnswer());
        } else if (header == "OUTP") {
            running.output(parameters);
        } else if (header == "OUTP?") {
            running.answers.push_back(std::string("C1:OUTP ") + (wave.outputOn ? "ON" : "OFF") +
                                      ",LOAD," + wave.load);
        } else {
            running.refuse(ScpiCode::kUndefinedHeader, header);
        }
    }
    if (running.answers.empty()) {
        return {};
    }
    std::string line;
    for (const std::string& answer : running.answers) {
        line += (line.empty() ? "" : ";") + answer;
    }
    return line + "\n";
}

} // namespace SdgDialect
