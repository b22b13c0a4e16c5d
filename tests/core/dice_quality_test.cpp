#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "dice/wuerfel.h"

// The real generator with fixed seeds. The limits sit far beyond what the seeded runs reach
// (chi-square critical values at p = 0.0001) and far below what a biased die produces.
namespace {

double ChiSquare(const std::vector<long>& observed, const std::vector<double>& expected) {
    double sum = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        const double d = static_cast<double>(observed[i]) - expected[i];
        sum += d * d / expected[i];
    }
    return sum;
}

TEST(DiceQuality, PlainSixSidedDieIsUniform) {
    ScopedDiceSeed seed(20261222);
    constexpr long kThrows = 600000;
    std::vector<long> counts(6);
    for (int batch = 0; batch < kThrows / 30000; ++batch) {
        for (std::int16_t face : RollDice(30000, 6, false)) {
            ++counts.at(static_cast<std::size_t>(face - 1));
        }
    }
    // 5 degrees of freedom: p = 0.0001 at 25.7.
    EXPECT_LT(ChiSquare(counts, std::vector<double>(6, kThrows / 6.0)), 25.7);
}

TEST(DiceQuality, ExplodingDieFollowsPowersOfSix) {
    ScopedDiceSeed seed(42);
    constexpr long kDice = 600000;
    std::vector<long> observed(16);  // 1-5, 7-11, 13-17, then everything from 19 on
    for (int batch = 0; batch < kDice / 30000; ++batch) {
        for (std::int16_t result : RollDice(30000, 6, true)) {
            ASSERT_NE(result % 6, 0);
            const int sixes = result / 6;
            const std::size_t bin =
                sixes >= 3 ? 15 : static_cast<std::size_t>(sixes * 5 + result % 6 - 1);
            ++observed[bin];
        }
    }
    std::vector<double> expected(16);
    for (int sixes = 0; sixes < 3; ++sixes) {
        for (int face = 0; face < 5; ++face) {
            expected[static_cast<std::size_t>(sixes * 5 + face)] = kDice / std::pow(6.0, sixes + 1);
        }
    }
    expected[15] = kDice / 216.0;
    // 15 degrees of freedom: p = 0.0001 at 44.3.
    EXPECT_LT(ChiSquare(observed, expected), 44.3);
}

TEST(DiceQuality, FreeRollsCoverAllSidesEvenly) {
    for (int sides : {20, 100}) {
        ScopedDiceSeed seed(static_cast<std::uint64_t>(sides));
        const long throws = 5000L * sides;
        std::vector<long> counts(static_cast<std::size_t>(sides));
        for (long done = 0; done < throws; done += 10000) {
            for (std::int16_t face : RollDice(10000, static_cast<std::int16_t>(sides), false)) {
                ++counts.at(static_cast<std::size_t>(face - 1));
            }
        }
        // p = 0.0001 at 19 and 99 degrees of freedom: 43.8 and 156.
        const double limit = sides == 20 ? 43.8 : 156.0;
        EXPECT_LT(ChiSquare(counts, std::vector<double>(counts.size(), double(throws) / sides)),
                  limit)
            << sides << " sides";
    }
}

TEST(DiceQuality, ConsecutiveThrowsAreIndependent) {
    // Pairs of consecutive throws, also across the boundary between two calls.
    ScopedDiceSeed seed(99);
    std::vector<long> pairs(36);
    constexpr long kPairs = 360000;
    for (long i = 0; i < kPairs; ++i) {
        const DiceList first = RollDice(1, 6, false);
        const DiceList second = RollDice(1, 6, false);
        ++pairs[static_cast<std::size_t>((first[0] - 1) * 6 + second[0] - 1)];
    }
    // 35 degrees of freedom: p = 0.0001 at 75.
    EXPECT_LT(ChiSquare(pairs, std::vector<double>(36, kPairs / 36.0)), 75.0);
}

TEST(DiceQuality, ChiSquareCatchesABiasedDie) {
    // The same statistic on a die that shows 6 one time in 5 instead of 6.
    std::vector<long> counts{96000, 96000, 96000, 96000, 96000, 120000};
    EXPECT_GT(ChiSquare(counts, std::vector<double>(6, 100000)), 25.7);
}

}  // namespace
