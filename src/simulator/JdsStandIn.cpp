/*
 * Answers a register protocol from a map of register numbers to lists of fields. take checks the
 * frame and parses the number and the fields, then either has write store them or joins one
 * registerLine per register asked for. The constructor decides which registers are held; write
 * changes only those and keeps their number of fields, which is why microhertz can index both
 * fields of the frequency register without checking.
 */
#include "JdsStandIn.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMegahertz = 1'000'000'000'000; // in micro-hertz
constexpr std::size_t kMostFields = 8;

// Registers counted from the outputs register.
enum Offset
{
    Outputs = 0,
    // From here on each quantity has two registers in a row, the second at its offset plus one, so
    // the offsets go up in twos.
    Waveform = 1,
    Frequency = 3,
    Amplitude = 5,
    OffsetVoltage = 7,
    Duty = 9,
};

std::optional<std::int64_t> digits(std::string_view text)
{
    // An empty text needs its own test because all_of accepts it. Twelve digits at most keep
    // stoll, and the later multiplication of an amplitude by 1000, within 64 bits.
    if (text.empty() || text.size() > 12 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(std::string(text));
}

std::string padded(std::int64_t value, std::size_t width)
{
    std::string text = std::to_string(value);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

} // namespace

// The model is held by reference, so it must outlive this object.
JdsStandIn::JdsStandIn(const StandInModel& model) : m_model(model), m_base(model.outputsRegister)
{
    m_registers[0] = {m_model.model->maximumMicrohertz / kMegahertz};
    m_registers[1] = {2'000'012'345};
    m_registers[m_base + Outputs] = {0, 0};
    m_registers[m_base + Waveform] = {0};
    m_registers[m_base + Waveform + 1] = {0};
    // Both frequencies start at 1 kHz, in the model's own step: with 10'000 micro-hertz per value
    // the register holds 100'000.
    m_registers[m_base + Frequency] = {1'000'000'000 / m_model.microhertzPerValue, 0};
    m_registers[m_base + Frequency + 1] = {1'000'000'000 / m_model.microhertzPerValue, 0};
    m_registers[m_base + Amplitude] = {5000};
    m_registers[m_base + Amplitude + 1] = {5000};
    // Code 1000 is zero volts, as write reports an offset as (code - 1000) * 10'000 microvolts.
    m_registers[m_base + OffsetVoltage] = {1000};
    m_registers[m_base + OffsetVoltage + 1] = {1000};
    m_registers[m_base + Duty] = {m_model.zeroPadded ? 5000 : 500};
    m_registers[m_base + Duty + 1] = {m_model.zeroPadded ? 5000 : 500};
}

TakenCommand JdsStandIn::take(std::string_view line)
{
    TakenCommand taken{std::string(line), TakenCommand::Kind::Ignored, {}, {}, {}};
    // Seven characters is the shortest frame, as in ":r23=0."; the test comes first so that the
    // indexing after it stays within the line.
    if (line.size() < 7 || line[0] != ':' || (line[1] != 'w' && line[1] != 'r') || line[4] != '=' ||
        line.back() != '.') {
        return taken;
    }
    const std::optional<std::int64_t> number = digits(line.substr(2, 2));
    std::vector<std::int64_t> fields;
    std::string_view rest = line.substr(5, line.size() - 6);
    // The body runs at least once when the number is valid, so fields is never empty afterwards.
    // "100000,0" gives two fields; a trailing comma leaves an empty text, which digits refuses,
    // and a ninth field rejects the whole line.
    for (bool more = true; more && number;) {
        const std::size_t comma = rest.find(',');
        const std::optional<std::int64_t> field = digits(rest.substr(0, comma));
        if (!field || fields.size() == kMostFields) {
            return taken;
        }
        fields.push_back(*field);
        more = comma != std::string_view::npos;
        rest.remove_prefix(more ? comma + 1 : rest.size());
    }
    if (!number) {
        return taken;
    }
    taken.setting = "register " + padded(*number, 2);
    if (line[1] == 'w') {
        write(static_cast<int>(*number), fields, taken);
        taken.kind = TakenCommand::Kind::Set;
        taken.reply = ":ok\r\n";
        return taken;
    }
    taken.kind = TakenCommand::Kind::Read;
    // The field says how many registers follow the first, and the limit keeps numbers to two
    // digits: ":r98=5." gives min(5, 1) + 1 = 2 lines, for 98 and 99.
    const std::int64_t count = std::min<std::int64_t>(fields.front(), 99 - *number) + 1;
    for (std::int64_t i = 0; i < count; ++i) {
        taken.reply += registerLine(static_cast<int>(*number + i));
    }
    return taken;
}

void JdsStandIn::write(int number, const std::vector<std::int64_t>& fields, TakenCommand& taken)
{
    const auto held = m_registers.find(number);
    // Registers 0 and 1 can only be read. A different number of fields is refused too, so the
    // shape set by the constructor lasts.
    if (held == m_registers.end() || number == 0 || number == 1 ||
        held->second.size() != fields.size()) {
        return;
    }
    std::vector<std::int64_t> value = fields;
    const int offset = number - m_base;
    if (offset == Frequency) {
        if (value[1] > 4) {
            return;
        }
        // Multipliers 0–2 only choose the display; 3 and 4 count finer.
        const std::int64_t highest = value[1] <= 2   ? m_model.model->maximumMicrohertz
                                     : value[1] == 3 ? 80'000 * std::int64_t{1'000'000'000}
                                                     : 80 * std::int64_t{1'000'000'000};
        // Converts the ceiling into register counts: where a count is a thousandth of the usual
        // step, a thousand times as many fit under it. For multipliers 3 and 4 the product is 8 *
        // 10^16, still within 64 bits.
        const std::int64_t finer = value[1] == 3 ? 1000 : value[1] == 4 ? 1'000'000 : 1;
        value[0] = std::min(value[0], highest * finer / m_model.microhertzPerValue);
        // Stored before the value is reported, because microhertz reads it back from the register.
        m_registers[number] = value;
        taken.setting = "frequency";
        taken.value = microhertz();
        return;
    }
    if (offset == OffsetVoltage) {
        value[0] = std::clamp<std::int64_t>(value[0], m_model.zeroPadded ? 0 : 1,
                                            m_model.highestOffsetCode);
    }
    m_registers[number] = value;
    // Only the first register of each pair is named here; a write to the second, or to a duty
    // register, is stored but keeps the "register NN" label from take.
    const std::pair<int, std::pair<const char*, std::int64_t>> named[] = {
        {Outputs, {"output", value[0]}},
        {Waveform, {"waveform", value[0]}},
        {Amplitude, {"amplitude", value[0] * 1000}},
        {OffsetVoltage, {"offset", (value[0] - 1000) * 10'000}},
    };
    for (const auto& [at, meaning] : named) {
        if (offset == at) {
            taken.setting = meaning.first;
            taken.value = meaning.second;
        }
    }
}

std::int64_t JdsStandIn::microhertz() const
{
    const std::vector<std::int64_t>& frequency = m_registers.at(m_base + Frequency);
    // Multiplier 3 makes the value count a thousandth of its step, 4 a
    // millionth; below the micro-hertz it is cut.
    const std::int64_t scaled = frequency[0] * m_model.microhertzPerValue;
    // Multiplying before dividing keeps the finer digits: 1'234 at 10'000 micro-hertz per value is
    // 12'340'000, and multiplier 3 makes that 12'340 micro-hertz.
    return frequency[1] == 3 ? scaled / 1000 : frequency[1] == 4 ? scaled / 1'000'000 : scaled;
}

std::string JdsStandIn::registerLine(int number) const
{
    const auto held = m_registers.find(number);
    // A register that is not held reads as a single zero, ":r50=0." for example.
    const std::vector<std::int64_t> fields =
        held == m_registers.end() ? std::vector<std::int64_t>{0} : held->second;
    // The PSG9080's documented widths: waveform 3 digits, frequency 12,
    // amplitude 5.
    std::size_t width = 1;
    if (m_model.zeroPadded) {
        const int offset = number - m_base;
        width = offset == Waveform || offset == Waveform + 1     ? 3
                : offset == Frequency || offset == Frequency + 1 ? 12
                : offset == Amplitude || offset == Amplitude + 1 ? 5
                                                                 : 1;
    }
    std::string line = ":r" + padded(number, 2) + "=";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Only the first field takes the register's width: a zero-padded frequency of 100000,0 is
        // sent as "000000100000,0".
        line += (i > 0 ? "," : "") + padded(fields[i], i == 0 ? width : 1);
    }
    return line + ".\r\n";
}
