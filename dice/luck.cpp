#include "dice/luck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dice/odds.h"

void LuckTally::Add(const HistoryEntry& entry) {
    if (entry.kind != RollKind::Probe || entry.successes < 0) {
        return;
    }
    ++rolls;
    successes += entry.successes;
    diceByMw[static_cast<std::int16_t>(entry.mw)] +=
        static_cast<long long>(entry.dice.size() + entry.pool.size());
}

namespace {

// Terms this far below the largest are left out of a distribution: all of them together stay
// far below anything a whole percent can show.
constexpr double kNegligible = 1e-30;

// A distribution of a count: chance[i] is the chance of first + i.
struct Distribution {
    long long first = 0;
    std::vector<double> chance;
};

double LogBinomial(long long n, double p, long long k) {
    const auto nd = static_cast<double>(n);
    const auto kd = static_cast<double>(k);
    return std::lgamma(nd + 1.0) - std::lgamma(kd + 1.0) - std::lgamma(nd - kd + 1.0) +
           kd * std::log(p) + (nd - kd) * std::log1p(-p);
}

// Binomial(n, p) from its mode outwards, as far as its terms matter.
Distribution Binomial(long long n, double p) {
    if (n == 0 || p <= 0.0) {
        return {0, {1.0}};
    }
    if (p >= 1.0) {
        return {n, {1.0}};
    }
    const long long mode =
        std::clamp(static_cast<long long>(std::floor(static_cast<double>(n + 1) * p)), 0LL, n);
    const double peak = std::exp(LogBinomial(n, p, mode));
    const double ratio = p / (1.0 - p);
    std::vector<double> up;  // mode + 1, mode + 2, …
    for (long long k = mode; k < n; ++k) {
        const double next = (up.empty() ? peak : up.back()) * ratio * static_cast<double>(n - k) /
                            static_cast<double>(k + 1);
        if (next < peak * kNegligible) {
            break;
        }
        up.push_back(next);
    }
    std::vector<double> down;  // mode - 1, mode - 2, …
    for (long long k = mode; k > 0; --k) {
        const double next = (down.empty() ? peak : down.back()) * static_cast<double>(k) /
                            (ratio * static_cast<double>(n - k + 1));
        if (next < peak * kNegligible) {
            break;
        }
        down.push_back(next);
    }
    Distribution d;
    d.first = mode - static_cast<long long>(down.size());
    d.chance.assign(down.rbegin(), down.rend());
    d.chance.push_back(peak);
    d.chance.insert(d.chance.end(), up.begin(), up.end());
    return d;
}

Distribution Sum(const Distribution& a, const Distribution& b) {
    Distribution sum;
    sum.first = a.first + b.first;
    sum.chance.assign(a.chance.size() + b.chance.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.chance.size(); ++i) {
        for (std::size_t j = 0; j < b.chance.size(); ++j) {
            sum.chance[i + j] += a.chance[i] * b.chance[j];
        }
    }
    const double peak = *std::max_element(sum.chance.begin(), sum.chance.end());
    const auto matters = [peak](double c) { return c >= peak * kNegligible; };
    const auto from = std::find_if(sum.chance.begin(), sum.chance.end(), matters);
    const auto to = std::find_if(sum.chance.rbegin(), sum.chance.rend(), matters).base();
    sum.first += from - sum.chance.begin();
    sum.chance = std::vector<double>(from, to);
    return sum;
}

double StandardNormalBelow(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// Above this many multiplications the exact sum would keep the window waiting; only target
// numbers by the hundred in one evening come near it.
constexpr double kMostSteps = 2e8;

}  // namespace

Luck LuckOf(const LuckTally& tally) {
    Luck luck;
    luck.rolls = tally.rolls;
    luck.successes = tally.successes;
    double variance = 0.0;
    double thirdMoments = 0.0;  // sum of E|X - p|^3 over the dice
    double width = 0.0;         // the rough size of the exact distributions, for their cost
    for (const auto& [mw, dice] : tally.diceByMw) {
        const double p = ExplodingSuccessChance(mw);
        const double q = 1.0 - p;
        const auto n = static_cast<double>(dice);
        luck.expected += n * p;
        variance += n * p * q;
        thirdMoments += n * p * q * (p * p + q * q);
        width += 24.0 * std::sqrt(n * p * q) + 2.0;
    }
    const auto s = static_cast<double>(luck.successes);
    luck.lucky = s >= luck.expected - 1e-9;
    if (variance <= 0.0) {
        return luck;  // every die certain: nothing could have come otherwise
    }
    const double sigma = std::sqrt(variance);
    // Berry–Esseen for independent, not identically distributed dice (Shevtsova 2010, constant
    // 0.5600): the distribution function of the sum is within this of the normal one at every
    // point, so also each tail. Within half a point it cannot change a whole percent by more
    // than the last digit's rounding.
    const double bound = 0.56 * thirdMoments / (variance * sigma);
    if (bound <= 0.005 || width * width / 2.0 > kMostSteps) {
        luck.exact = false;
        // P(S >= s) = 1 - F(s - 1/2) and P(S <= s) = F(s + 1/2), F being a step function.
        luck.chance = luck.lucky ? 1.0 - StandardNormalBelow((s - 0.5 - luck.expected) / sigma)
                                 : StandardNormalBelow((s + 0.5 - luck.expected) / sigma);
        return luck;
    }
    Distribution total{0, {1.0}};
    for (const auto& [mw, dice] : tally.diceByMw) {
        total = Sum(total, Binomial(dice, ExplodingSuccessChance(mw)));
    }
    double tail = 0.0;
    double all = 0.0;
    for (std::size_t i = 0; i < total.chance.size(); ++i) {
        const long long k = total.first + static_cast<long long>(i);
        all += total.chance[i];
        if (luck.lucky ? k >= luck.successes : k <= luck.successes) {
            tail += total.chance[i];
        }
    }
    luck.chance = all > 0.0 ? std::min(1.0, tail / all) : 1.0;
    return luck;
}

std::string WholePercentText(double chance) {
    const double percent = chance * 100.0;
    if (percent > 0.0 && percent < 0.5) {
        return "< 1 %";
    }
    if (percent < 100.0 && percent >= 99.5) {
        return "> 99 %";
    }
    // As the odds' tenths: the noise of the last places first, then halves away from zero.
    const long long millionths = std::llround(std::fabs(percent) * 1e6);
    return std::to_string((millionths + 500'000) / 1'000'000) + " %";
}

std::string LuckLine(const std::string& label, const Luck& luck) {
    if (luck.rolls == 0) {
        return label + ": keine Proben";
    }
    return label + ": " + std::to_string(luck.rolls) + (luck.rolls == 1 ? " Probe" : " Proben") +
           " · " + std::to_string(luck.successes) + (luck.successes == 1 ? " Erfolg" : " Erfolge") +
           ", erwartet " + DecimalText(luck.expected) + " · so viel " +
           (luck.lucky ? "Glück" : "Pech") + " oder mehr: " + WholePercentText(luck.chance);
}
