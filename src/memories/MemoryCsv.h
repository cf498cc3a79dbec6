#pragma once

#include "FrequencyMemory.h"

#include <string>
#include <string_view>
#include <vector>

// Memories as a spreadsheet keeps them: a header line "name,hertz", then a
// row per memory, fields quoted as RFC 4180 quotes them (a name may hold
// commas and quotes; the CSV may carry line breaks in a quoted field, which
// no name may hold, isMemoryName).
struct MemoryCsvProblem
{
    enum class Kind
    {
        NoHeader,        // the first line is not "name,hertz"
        WrongFieldCount, // not two fields
        EmptyName,
        BadName,       // longer than kLongestMemoryName, or holding a control character
        BadHertz,      // not a whole number of hertz from 0 up (units as --set takes)
        UnclosedQuote, // the file ends inside a quoted field
        TooMany,       // a memory past kMostMemories: nothing after it is read
        NotUtf8,       // the file stops being UTF-8 on this line: nothing of it is read
    };
    Kind kind;
    int line;         // where the row starts, from 1
    std::string text; // the row's text as read, for the user to find it
};

struct MemoryCsvRead
{
    FrequencyMemories memories; // the rows that were read, in order
    std::vector<MemoryCsvProblem> problems;
};

// Every good row is read, whatever is wrong with the others; a file that
// is not UTF-8 (a spreadsheet's Shift-JIS, say) is not read at all, rather
// than read as other names than it holds.
MemoryCsvRead readMemoryCsv(std::string_view text);
std::string writeMemoryCsv(const FrequencyMemories& memories);
