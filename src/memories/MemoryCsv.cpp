/*
 * Reads and writes the memory list as CSV with a name and a hertz column. Reading cuts the text
 * into records one at a time, checks each, and gathers the good ones in a MemoryCollector, while
 * rows that fail are reported with their line and text. A bad row does not end the reading, but an
 * unclosed quote or a full list does, and what was gathered before is still returned. Writing
 * quotes a name where readRecord or a spreadsheet could otherwise take it differently.
 */
#include "MemoryCsv.h"

#include "NumberReader.h"
#include "Utf8Text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// line is where the record starts, which matters when a quoted field spans several lines; text is
// the record as it stood in the file, quotes included, for the problem report.
struct Record
{
    std::vector<std::string> fields;
    int line = 1;
    std::string text;
    bool unclosed = false;
};

// One record from at, which moves past it and its line break.
Record readRecord(std::string_view csv, std::size_t& at, int& line)
{
    Record record;
    record.line = line;
    const std::size_t start = at;
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    while (at < csv.size()) {
        const char c = csv[at++];
        if (quoted) {
            // Inside quotes a doubled quote stands for one and must be tested before the closing
            // quote, or the field would end at its first half.
            if (c == '"' && at < csv.size() && csv[at] == '"') {
                field += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                line += c == '\n';
                field += c;
            }
        } else if (c == '"' && field.empty() && !wasQuoted) {
            // A quote opens a field only at its very start. Later ones are kept as characters, so
            // 5\" pipe, without the backslash, reads as written; wasQuoted stops an empty quoted
            // field from opening again.
            quoted = wasQuoted = true;
        } else if (c == ',') {
            record.fields.push_back(std::exchange(field, {}));
            wasQuoted = false;
        } else if (c == '\n' || c == '\r') {
            // A carriage return and newline together are one break; taken singly they would count
            // two lines and yield a blank record.
            if (c == '\r' && at < csv.size() && csv[at] == '\n') {
                ++at;
            }
            ++line;
            break;
        } else {
            field += c;
        }
    }
    // Still inside quotes at the end of the text: the field has swallowed everything after its
    // opening quote.
    record.unclosed = quoted;
    record.fields.push_back(std::move(field));
    record.text = std::string(csv.substr(start, at - start));
    while (!record.text.empty() && (record.text.back() == '\n' || record.text.back() == '\r')) {
        record.text.pop_back();
    }
    return record;
}

// An empty line comes out of readRecord as one empty field, not as none.
bool isBlank(const Record& record)
{
    return record.fields.size() == 1 && record.fields.front().empty();
}

std::optional<std::int64_t> wholeHertz(const std::string& text)
{
    const auto read = readNumber(text, notation::kHertz);
    const auto* number = std::get_if<ExactNumber>(&read);
    const std::optional<std::int64_t> hertz = number ? number->whole() : std::nullopt;
    // The bounds are those of a memory, 0 to 2,147,483,647, both included.
    if (!hertz || *hertz < 0 || *hertz > kLargestMemoryHertz) {
        return std::nullopt;
    }
    return hertz;
}

std::string quoted(const std::string& field)
{
    // An empty field and one with a space at either end are quoted too. The test for empty stands
    // before front() and back(), which need a character. A name such as a,\"b without the
    // backslash has its quote doubled inside the outer pair.
    if (field.find_first_of(",\"\r\n") == std::string::npos && !field.empty() &&
        field.front() != ' ' && field.back() != ' ') {
        return field;
    }
    std::string text = "\"";
    for (const char c : field) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    return text + '"';
}

} // namespace

MemoryCsvRead readMemoryCsv(std::string_view text)
{
    MemoryCsvRead read;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3); // a spreadsheet's byte-order mark
    }
    // One bad byte rejects the whole text before a record is read, so no memories come back. Its
    // line is one more than the newlines before it.
    if (const std::size_t bad = firstNonUtf8(text); bad != std::string_view::npos) {
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
        read.problems.push_back({MemoryCsvProblem::Kind::NotUtf8, static_cast<int>(line), {}});
        return read;
    }
    std::size_t at = 0;
    int line = 1;
    bool first = true;
    MemoryCollector memories;
    using Kind = MemoryCsvProblem::Kind;
    while (at < text.size()) {
        const Record record = readRecord(text, at, line);
        if (record.unclosed) {
            // The record reaches to the end of the text, so there is nothing further to read.
            read.problems.push_back({Kind::UnclosedQuote, record.line, record.text});
            break;
        }
        const bool header = std::exchange(first, false);
        if (header && record.fields == std::vector<std::string>{"name", "hertz"}) {
            continue;
        }
        if (isBlank(record)) {
            continue;
        }
        const std::optional<std::int64_t> hertz =
            record.fields.size() == 2 ? wholeHertz(record.fields[1]) : std::nullopt;
        const bool good = hertz && isMemoryName(record.fields[0]);
        // A name met twice keeps its first position and takes the later row's frequency, without a
        // problem reported. Only a new name can meet the limit.
        if (good && !memories.store(record.fields[0], *hertz)) {
            read.problems.push_back({Kind::TooMany, record.line, record.text});
            break;
        }
        if (header) {
            // A file without its header line: its first row is still read
            // when it is a memory.
            read.problems.push_back({Kind::NoHeader, record.line, record.text});
        } else if (!good) {
            // The field count is tested first because the later tests read fields[0]. With two
            // fields and a good name, the hertz are the only thing left to be wrong.
            const Kind kind = record.fields.size() != 2         ? Kind::WrongFieldCount
                              : record.fields[0].empty()        ? Kind::EmptyName
                              : !isMemoryName(record.fields[0]) ? Kind::BadName
                                                                : Kind::BadHertz;
            read.problems.push_back({kind, record.line, record.text});
        }
    }
    read.memories = memories.take();
    return read;
}

std::string writeMemoryCsv(const FrequencyMemories& memories)
{
    std::string csv = "name,hertz\r\n";
    for (const FrequencyMemory& memory : memories) {
        // The hertz are written as plain digits, which need no quoting.
        csv += quoted(memory.name) + ',' + std::to_string(memory.hertz) + "\r\n";
    }
    return csv;
}
