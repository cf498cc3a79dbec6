// Any bytes as a generator's replies: split into lines, read by every reply
// reader of both families for every model, and fed to identification of
// each family, alternating replies with timeouts by the input's first byte.
// Nothing may crash, a reading stays within what the unit can hold, and
// identification writes nothing before it knows the model and ends within
// a bounded number of exchanges.
//
// Input: the bytes as the line gives them.
#include "FeelTechReplies.h"
#include "Identification.h"
#include "JdsReplies.h"
#include "ModelTable.h"
#include "ReplyLines.h"
#include "SetTruth.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Splits the input into reply lines once and uses them in two ways. Each line goes to the reply
// readers on its own, whose results are checked against bounds or just discarded. The collected
// lines then serve as a script for Identification, run once per family without a named model and
// once for each model in the table. With two lines or more, the first two are also handed to
// judgeSet for every model.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

// Equal to 10^12 Hz, and still well inside a signed 64-bit integer.
constexpr std::int64_t kHighestReadFrequency = 1'000'000'000'000'000'000; // µHz

void readEverything(std::string_view line)
{
    if (const auto hertz = feeltech::readFrequency(line)) {
        check(*hertz >= 0 && *hertz <= kHighestReadFrequency, "FeelTech frequency in range");
    }
    if (const auto offset = feeltech::readOffset(line)) {
        // The bounds are the limits of a signed 32-bit integer times 1000, so the value returned
        // is in thousandths of the word's unit.
        check(*offset >= -2'147'483'648'000 && *offset <= 2'147'483'647'000,
              "FeelTech offset a signed 32-bit word of millivolts");
    }
    // Results without a check are dropped on purpose: for these readers the run only shows that
    // they come back from any text.
    feeltech::readAmplitude(line);
    feeltech::readOutput(line);
    feeltech::readWaveform(line);
    if (const auto model = feeltech::readModel(line)) {
        check(!model->empty(), "a model has a name");
        if (const auto maximum = feeltech::maximumFromModel(*model)) {
            check(*maximum > 0, "a maximum told is above zero");
        }
    }
    jds::readMaximum(line);
    if (const auto reply = jds::readRegister(line)) {
        check(!reply->fields.empty() && reply->number >= 0 && reply->number <= 99,
              "a register reply has a register and fields");
    }
    // Every model is tried, whatever its family, so the JDS readers also meet models of the other
    // one.
    for (const GeneratorModel& model : generatorModels()) {
        if (const auto hertz = jds::readFrequency(line, model)) {
            check(*hertz >= 0, "JDS frequency not negative");
        }
        jds::readAmplitude(line, model);
        jds::readOffset(line, model);
        jds::readOutputs(line, model);
        jds::readWaveform(line, model);
    }
}

void identify(const GeneratorChoice& choice, const std::vector<std::string>& lines,
              std::uint8_t timeouts)
{
    Identification identification(choice);
    // A model named by the choice counts as known from the start, so writes to a FeelTech unit are
    // then allowed at once.
    bool modelKnown = choice.named != nullptr;
    std::size_t next = 0;
    for (int exchange = 0; exchange < 64; ++exchange) {
        const auto* sending = std::get_if<SendCommand>(&identification.step());
        if (!sending) {
            return;
        }
        check(!sending->command.writes ||
                  (modelKnown && choice.family == GeneratorFamily::FeelTech),
              "a write only to a FeelTech unit whose model is known");
        // Bit exchange % 8 decides, so a first byte of 0x02 times out exchanges 1, 9, 17 and so
        // on. Once the lines are used up every exchange times out, which keeps next within the
        // vector.
        const bool timeout = (timeouts >> (exchange % 8)) & 1 || next == lines.size();
        if (timeout) {
            // A timeout uses up no line; the same line is offered at the next exchange that gets a
            // reply.
            identification.timedOut();
            continue;
        }
        // Must come before replied(), which may change the step that sending points into.
        modelKnown = modelKnown || sending->command.bytes == "UMO\n";
        identification.replied(lines[next++]);
    }
    // Reached only after 64 exchanges without an end; the step left by the last of them must no
    // longer ask for a command.
    check(!std::holds_alternative<SendCommand>(identification.step()),
          "identification ends within its exchanges");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReplyLines splitter;
    std::vector<std::string> lines;
    for (const ReplyLines::Line& line : splitter.feed(bytes)) {
        check(line.text.size() <= ReplyLines::kLongestLine, "a line is bounded");
        readEverything(line.text);
        lines.push_back(line.text);
    }
    // The first byte is also part of the reply text, so changing it alters both the lines and the
    // pattern of timeouts.
    const std::uint8_t timeouts = size > 0 ? data[0] : 0;
    identify({GeneratorFamily::FeelTech}, lines, timeouts);
    identify({GeneratorFamily::Jds6600}, lines, timeouts);
    for (const GeneratorModel& model : generatorModels()) {
        identify({model.family, &model}, lines, timeouts);
        IdentifiedGenerator unit;
        unit.model = &model;
        // Both lines[0] and lines[1] are read below, so fewer than two would reach past the end.
        if (lines.size() >= 2) {
            judgeSet(unit, GeneratorSetting::Frequency, 1'000'000'000, lines[0], lines[1]);
            judgeSet(unit, GeneratorSetting::Offset, -1'500'000, lines[0], lines[1]);
        }
    }
    return 0;
}
