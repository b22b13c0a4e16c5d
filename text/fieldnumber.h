#pragma once

// How the text of an entry field reads as a number: an optional sign, decimal digits and an
// optional fraction after the user's decimal separator, with spaces around it allowed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FieldNumber {
    double value;          // as written; the "more than 0" tests use this
    std::int16_t rounded;  // to the nearest integer, halves to the even neighbour
};

// Empty when the text is no number, or when its rounded value does not fit 16 bits.
[[nodiscard]] std::optional<FieldNumber> ReadFieldNumber(std::string_view text,
                                                         char decimalSeparator);

// Writes a value back for a field: "7", or "3,5" with a comma separator.
[[nodiscard]] std::string FormatFieldNumber(double value, char decimalSeparator);

// Counts the program wrote itself into the result panel; an empty or foreign text counts 0.
[[nodiscard]] long long ReadPanelCount(std::string_view text);
