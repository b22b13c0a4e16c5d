#include "dice/odds.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dice/resultpanel.h"

namespace {

// Binomial(n, p) probabilities of 0..n, from logarithms so that 65534 dice neither underflow
// nor overflow.
std::vector<double> Binomial(int n, double p) {
    std::vector<double> chances(static_cast<std::size_t>(n) + 1, 0.0);
    if (p <= 0.0) {
        chances.front() = 1.0;
        return chances;
    }
    if (p >= 1.0) {
        chances.back() = 1.0;
        return chances;
    }
    const double logP = std::log(p);
    const double logQ = std::log1p(-p);
    const double logAll = std::lgamma(n + 1.0);
    for (int k = 0; k <= n; ++k) {
        chances[static_cast<std::size_t>(k)] = std::exp(
            logAll - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * logP + (n - k) * logQ);
    }
    return chances;
}

double LogBinomialTerm(int n, double p, int k) {
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
           k * std::log(p) + (n - k) * std::log1p(-p);
}

// The chance that a Binomial(n, p) reaches `atLeast`. The smaller of the two tails is summed,
// from the term next to the middle outwards, until what is left cannot change the sum: the
// terms far from the middle underflow, and so count as nothing, as they should.
double BinomialAtLeast(int n, double p, int atLeast) {
    if (atLeast <= 0) {
        return 1.0;
    }
    if (atLeast > n || p <= 0.0) {
        return 0.0;
    }
    if (p >= 1.0) {
        return 1.0;
    }
    const double ratio = p / (1.0 - p);
    const bool upper = atLeast > n * p;
    int k = upper ? atLeast : atLeast - 1;
    double term = std::exp(LogBinomialTerm(n, p, k));
    double sum = term;
    while (upper ? k < n : k > 0) {
        // term(k + 1) / term(k) = ratio (n - k) / (k + 1)
        term = upper ? term * ratio * (n - k) / (k + 1.0) : term * k / (ratio * (n - k + 1.0));
        k += upper ? 1 : -1;
        sum += term;
        if (term <= sum * 1e-17) {
            break;
        }
    }
    return upper ? std::min(sum, 1.0) : std::max(0.0, 1.0 - sum);
}

constexpr double kOneChance = 1.0 / 6.0;  // an exploding die shows a one on its first throw

// One decimal, written with the separator the player's fields use, halves away from zero.
// The odds come out of logarithms a few units off in the last place, so 18,75 arrives as
// 18,7499999…: the value is first rounded to 1e-8, well above that noise and well below
// anything the player sees, and then rounded in whole numbers.
std::string Decimal(double value, char decimalSeparator) {
    const long long hundredMillionths = std::llround(std::fabs(value) * 1e8);
    const long long tenths = (hundredMillionths + 5'000'000) / 10'000'000;
    return (value < 0 && tenths > 0 ? "-" : "") + std::to_string(tenths / 10) + decimalSeparator +
           std::to_string(tenths % 10);
}

// The chance that the ones reach what the Patzer rule asks of `w6` W6 and `pool` pool dice.
double PatzerChance(int w6, int pool, std::int16_t patzerOption) {
    return BinomialAtLeast(w6 + pool, kOneChance, PatzerOnes(w6, pool, patzerOption));
}

}  // namespace

double ExplodingSuccessChance(std::int16_t mw) {
    if (mw <= 1) {
        return 1.0;  // every result is at least 1
    }
    const int q = mw / 6;
    const int r = mw % 6;
    // Faces of the throw after q sixes that reach mw; 6 among them throws on and reaches it too.
    const int faces = (r == 0 ? 5 : 6 - r) + 1;
    return faces * std::pow(kOneChance, q + 1);
}

RollOdds StandardRollOdds(std::int16_t mw, std::int16_t w6Count, std::int16_t poolCount,
                          std::int16_t patzerOption) {
    const int w6 = std::max<int>(0, w6Count);
    const int pool = std::max<int>(0, poolCount);
    const double p = ExplodingSuccessChance(mw);
    RollOdds odds;
    odds.successes = Binomial(w6 + pool, p);
    odds.patzer = PatzerChance(w6, pool, patzerOption);
    odds.poolOnly = std::pow(1.0 - p, w6);
    return odds;
}

double AtLeast(const RollOdds& odds, int successes) {
    double sum = 0.0;
    for (std::size_t k = static_cast<std::size_t>(std::max(0, successes));
         k < odds.successes.size(); ++k) {
        sum += odds.successes[k];
    }
    return std::min(sum, 1.0);
}

std::string DecimalText(double value, char decimalSeparator) {
    return Decimal(value, decimalSeparator);
}

std::string PercentText(double chance, char decimalSeparator) {
    const double percent = chance * 100.0;
    if (percent > 0.0 && percent < 0.05) {
        return "< " + Decimal(0.1, decimalSeparator) + " %";
    }
    if (percent < 100.0 && percent >= 99.95) {
        return "> " + Decimal(99.9, decimalSeparator) + " %";
    }
    return Decimal(percent, decimalSeparator) + " %";
}

double SuccessesAtLeast(std::int16_t mw, int dice, int successes) {
    return BinomialAtLeast(std::max(0, dice), ExplodingSuccessChance(mw), successes);
}

std::string StandardRollOddsText(std::int16_t mw, std::int16_t w6Count, std::int16_t poolCount,
                                 std::int16_t patzerOption, char decimalSeparator) {
    // The summary needs no whole distribution: each figure has a closed form of its own.
    const int w6 = std::max<int>(0, w6Count);
    const int pool = std::max<int>(0, poolCount);
    const double p = ExplodingSuccessChance(mw);
    const std::string expected = Decimal((w6 + pool) * p, decimalSeparator);
    const auto percent = [decimalSeparator](double chance) {
        return PercentText(chance, decimalSeparator);
    };
    return "Mindestens ein Erfolg: " + percent(1.0 - std::pow(1.0 - p, w6 + pool)) +
           " · Erwartet: " + expected +
           (expected == Decimal(1.0, decimalSeparator) ? " Erfolg" : " Erfolge") +
           " · Patzer: " + percent(PatzerChance(w6, pool, patzerOption)) +
           " · Nur Poolerfolge: " + percent(std::pow(1.0 - p, w6));
}
