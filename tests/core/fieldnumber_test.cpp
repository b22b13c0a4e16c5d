/*
 * Pins down how typed text becomes a number and how numbers go back into text. ReadFieldNumber
 * yields both the exact value and a rounded 16-bit one, or nothing when the text is refused, and
 * callers have to pick the right one of the two. FormatFieldNumber writes with the same decimal
 * separator, while ReadPanelCount has no refusal and falls back to 0.
 */
#include <gtest/gtest.h>

#include "text/fieldnumber.h"

namespace {

struct NumberCase {
    const char* text;
    char separator;
    bool reads;
    double value;
    int rounded;
};

// Halves round to the even neighbour: 2,5 gives 2 and 3,5 gives 4. The range applies after
// rounding, so 32767,4 and -32768,5 still fit.
TEST(ReadFieldNumber, AcceptsSignFractionAndSpaces) {
    const NumberCase cases[] = {
        {"5", ',', true, 5, 5},
        {"  5 ", ',', true, 5, 5},
        {"\t-3", ',', true, -3, -3},
        {"+7", ',', true, 7, 7},
        {"2,5", ',', true, 2.5, 2},
        {"3,5", ',', true, 3.5, 4},
        {"-2,5", ',', true, -2.5, -2},
        {"-3,5", ',', true, -3.5, -4},
        {"2,51", ',', true, 2.51, 3},
        {"2,500", ',', true, 2.5, 2},
        {"2,49999", ',', true, 2.49999, 2},
        {"0,4", ',', true, 0.4, 0},
        {",5", ',', true, 0.5, 0},
        {"5,", ',', true, 5, 5},
        {"007", ',', true, 7, 7},
        {"2.5", '.', true, 2.5, 2},
        {"32767", ',', true, 32767, 32767},
        {"-32768", ',', true, -32768, -32768},
        {"32767,4", ',', true, 32767.4, 32767},
        {"-32768,5", ',', true, -32768.5, -32768},
        {"0", ',', true, 0, 0},
        {"-0", ',', true, 0, 0},
    };
    for (const NumberCase& c : cases) {
        const auto number = ReadFieldNumber(c.text, c.separator);
        ASSERT_TRUE(number.has_value()) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(number->value, c.value) << c.text;
        EXPECT_EQ(number->rounded, c.rounded) << c.text;
    }
}

// 32767,5 rounds to 32768 and is out of range. A point is refused where the separator is a comma,
// and a line break does not count as a space.
TEST(ReadFieldNumber, RefusesWhatIsNoSixteenBitNumber) {
    const char* const texts[] = {
        "",        " ",
        "-",       "+",
        ",",       "abc",
        "5a",      "1e9",
        "--5",     "+-5",
        "0x10",    "5 5",
        "5,5,5",   "2.5",
        "32768",   "-32769",
        "32767,5", "99999999999999999999",
        "٣",       "\xF0\x9F\x8E\xB2",
        "5\n",
    };
    for (const char* text : texts) {
        EXPECT_FALSE(ReadFieldNumber(text, ',').has_value()) << '"' << text << '"';
    }
    EXPECT_FALSE(ReadFieldNumber(std::string(1000, '9'), ',').has_value());
    // The length of 2 keeps the leading zero byte, and splitting the literal stops the 5 from
    // joining the octal escape.
    EXPECT_FALSE(ReadFieldNumber(std::string("\0"
                                             "5",
                                             2),
                                 ',')
                     .has_value());
}

TEST(ReadFieldNumber, PositiveTestUsesUnroundedValue) {
    const auto number = ReadFieldNumber("0,4", ',');
    ASSERT_TRUE(number);
    EXPECT_GT(number->value, 0);
    EXPECT_EQ(number->rounded, 0);
    // Negative zero is readable but not positive, so it must not count as a number of dice.
    EXPECT_FALSE(ReadFieldNumber("-0,0", ',')->value > 0);
}

TEST(FormatFieldNumber, WritesIntegersPlainAndKeepsFractions) {
    EXPECT_EQ(FormatFieldNumber(7, ','), "7");
    EXPECT_EQ(FormatFieldNumber(3.5, ','), "3,5");
    EXPECT_EQ(FormatFieldNumber(1.1, '.'), "1.1");
    // The sign of a negative zero is dropped.
    EXPECT_EQ(FormatFieldNumber(-0.0, ','), "0");
    EXPECT_EQ(FormatFieldNumber(-12, ','), "-12");
    EXPECT_EQ(FormatFieldNumber(32767, ','), "32767");
}

TEST(ReadPanelCount, ReadsCountsAndTreatsEmptyAsZero) {
    EXPECT_EQ(ReadPanelCount(""), 0);
    EXPECT_EQ(ReadPanelCount("3"), 3);
    // Twice 32767: panel counts may exceed the 16-bit limit that applies to fields.
    EXPECT_EQ(ReadPanelCount("65534"), 65534);
    EXPECT_EQ(ReadPanelCount("x"), 0);
}

}  // namespace
