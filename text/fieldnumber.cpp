/*
 * Converts between field texts and numbers independently of the C locale: the decimal separator is
 * a parameter, and from_chars and to_chars ignore the locale. Reading checks every character
 * first, then takes the rounded value from the digits and the double from a rebuilt text with a
 * point.
 */
#include "text/fieldnumber.h"

#include "text/blanks.h"

#include <charconv>
#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whole part longer than this is out of 16-bit range whatever follows.
constexpr std::size_t kMaxWholeDigits = 6;

}  // namespace

std::optional<FieldNumber> ReadFieldNumber(std::string_view text, char decimalSeparator) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Without a separator the whole text is the whole part; a second separator lands in the
    // fraction and fails the digit check.
    const std::size_t separator = text.find(decimalSeparator);
    std::string_view whole = text.substr(0, separator);
    std::string_view fraction =
        separator == std::string_view::npos ? std::string_view{} : text.substr(separator + 1);
    // Refuses "", "-" and ",", but lets ",5" and "5," through.
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    for (std::string_view part : {whole, fraction}) {
        for (char c : part) {
            if (!IsDigit(c)) {
                return std::nullopt;
            }
        }
    }
    // Leading zeros must not count towards the length limit; one digit stays, so "000" becomes
    // "0".
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    if (whole.size() > kMaxWholeDigits) {
        return std::nullopt;
    }

    long magnitude = 0;
    for (char c : whole) {
        magnitude = magnitude * 10 + (c - '0');
    }
    // Round the magnitude half to even, decided on the digits so that no binary error creeps in.
    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string_view::npos;
        // "2,5" gives 2, "3,5" gives 4 and "2,51" gives 3.
        if (first > '5' || (first == '5' && (restNonZero || magnitude % 2 == 1))) {
            ++magnitude;
        }
    }
    const long rounded = negative ? -magnitude : magnitude;
    // Tested after rounding: "32767,5" rounds to 32768 and is refused, "-32768,5" rounds to -32768
    // and fits.
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }

    std::string plain = negative ? "-" : "";
    plain.append(whole.empty() ? std::string_view("0") : whole);
    if (!fraction.empty()) {
        plain += '.';
        plain.append(fraction.substr(0, 40));
    }
    double value = 0.0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return FieldNumber{value, static_cast<std::int16_t>(rounded)};
}

std::string FormatFieldNumber(double value, char decimalSeparator) {
    // Also catches negative zero, which "-0" reads as.
    if (value == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    for (char& c : text) {
        if (c == '.') {
            c = decimalSeparator;
        }
    }
    return text;
}

long long ReadPanelCount(std::string_view text) {
    long long count = 0;
    // On failure from_chars leaves count at 0; otherwise it stops at the first non-digit.
    std::from_chars(text.data(), text.data() + text.size(), count);
    return count;
}
