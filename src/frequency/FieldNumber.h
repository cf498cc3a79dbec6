#pragma once

#include <string>
#include <string_view>

// What a field's text says as a number. The fields accept any text, so the
// reading is strict: an optional sign, digits and at most one decimal point.
struct FieldNumber
{
    enum class Status
    {
        Number,
        Empty,
        NotANumber,
    };
    Status status = Status::Empty;
    // A number: the text as plain ASCII, "[-]digits[.digits]" (or ".digits"),
    // for the number reader to read exactly.
    std::string decimal;
};

// Reads a field as a Japanese user may type it: full-width digits, sign and
// decimal point count as their ASCII forms, and surrounding blanks (ASCII and
// ideographic) are ignored. The decimal point is the locale's.
FieldNumber readFieldNumber(std::string_view utf8Text, std::string_view localeDecimalPoint);
