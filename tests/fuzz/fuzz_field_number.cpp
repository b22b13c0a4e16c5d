// Reading a field as a number from arbitrary text: never crashes, and for plain decimal texts
// agrees with a reference computed in integers. The first byte picks the decimal separator.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/fieldnumber.h"

namespace {

struct Reference {
    bool plain = false;  // sign, digits, at most one separator and digits; nothing else
    bool fits = false;
    long rounded = 0;
    double value = 0;
};

Reference Compute(std::string_view text, char separator) {
    Reference ref;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long digits = 0;
    int fractionDigits = 0, count = 0;
    bool afterSeparator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == separator && !afterSeparator) {
            afterSeparator = true;
        } else if (c >= '0' && c <= '9') {
            if (++count > 12) {
                return ref;  // too long for the reference; only crash-checked
            }
            digits = digits * 10 + (c - '0');
            fractionDigits += afterSeparator ? 1 : 0;
        } else {
            return ref;
        }
    }
    if (count == 0) {
        return ref;
    }
    ref.plain = true;
    long long scale = 1;
    for (int f = 0; f < fractionDigits; ++f) {
        scale *= 10;
    }
    long long whole = digits / scale;
    const long long rest = digits % scale;
    if (2 * rest > scale || (2 * rest == scale && whole % 2 == 1)) {
        ++whole;
    }
    ref.rounded = static_cast<long>(negative ? -whole : whole);
    ref.fits = ref.rounded >= -32768 && ref.rounded <= 32767;
    ref.value = (negative ? -1.0 : 1.0) * static_cast<double>(digits) / static_cast<double>(scale);
    return ref;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = data[0] % 2 == 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto number = ReadFieldNumber(text, separator);
    const Reference ref = Compute(text, separator);
    if (ref.plain) {
        if (number.has_value() != ref.fits) {
            std::abort();
        }
        if (number && (number->rounded != ref.rounded ||
                       std::fabs(number->value - ref.value) > 1e-9 * (1 + std::fabs(ref.value)))) {
            std::abort();
        }
    }
    return 0;
}
