// Any text through the number reader in each of its notations: what it
// reads is within bounds, rounds to a neighbour of itself, and a whole
// number of hertz written back with a unit reads as the same number.
//
// Input: the text as given.
#include "NumberReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        __builtin_printf("violated: %s\n", what);
        std::abort();
    }
}

// "7074000" as "7.074000M", "-5" as "-0.000005MHz".
std::string inMegahertz(std::int64_t hertz)
{
    const std::int64_t magnitude = hertz < 0 ? -hertz : hertz;
    std::string fraction = std::to_string(magnitude % 1'000'000);
    fraction.insert(0, 6 - fraction.size(), '0');
    return (hertz < 0 ? "-" : "") + std::to_string(magnitude / 1'000'000) + "." + fraction + "MHz";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const NumberNotation* notation :
         {&notation::kHertz, &notation::kBareHertz, &notation::kMillihertz,
          &notation::kPpmThousandths, &notation::kMicroseconds}) {
        const auto read = readNumber(text, *notation);
        const auto* number = std::get_if<ExactNumber>(&read);
        if (!number) {
            continue;
        }
        check(number->steps >= 0 && number->steps <= ExactNumber::kFarOutOfRange,
              "steps within bounds");
        const std::int64_t towardZero = number->negative ? -number->steps : number->steps;
        const std::int64_t away = number->rounded() - towardZero;
        check(away == 0 || away == (number->negative ? -1 : 1), "rounds to a neighbour");
        check(number->whole().has_value() == (number->below == BelowStep::Nothing),
              "whole exactly when nothing lies below the step");
        if (notation == &notation::kHertz && number->whole() &&
            number->steps < ExactNumber::kFarOutOfRange) {
            const auto again = readNumber(inMegahertz(*number->whole()), notation::kHertz);
            check(std::get<ExactNumber>(again).whole() == number->whole(),
                  "written back in megahertz, read as the same hertz");
        }
    }
    return 0;
}
