#include "dice/wuerfel.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>
#include <random>

namespace {

RandomSource* g_script = nullptr;

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

DiceGenerator& Generator() {
    static DiceGenerator generator = [] {
        std::random_device device;
        const auto now = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        const std::uint64_t entropy =
            (std::uint64_t{device()} << 32 | device()) ^ (std::uint64_t{device()} << 16) ^ now;
        return DiceGenerator(entropy);
    }();
    return generator;
}

// A broken source that always yields sixes must not loop for ever nor overflow a result;
// a real die reaching this needs thousands of sixes in a row.
constexpr int kExplodingCap = std::numeric_limits<std::int16_t>::max() - 6;

// Fills the list with dice whose single throws come from `nextThrow`. Written once for every
// source, and inlined for each, so the generator's own loop pays no call per throw.
template <typename NextThrow>
void FillDice(DiceList& list, bool exploding, NextThrow nextThrow) {
    if (!exploding) {
        for (std::int16_t& result : list) {
            result = static_cast<std::int16_t>(nextThrow());
        }
        return;
    }
    for (std::int16_t& result : list) {
        int total = 0;
        do {
            total += nextThrow();
        } while (total % 6 == 0 && std::abs(total) < kExplodingCap);
        result = static_cast<std::int16_t>(total);
    }
}

}  // namespace

DiceGenerator::DiceGenerator(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
        word = SplitMix64(seed);
    }
}

DiceGenerator& ProcessGenerator() {
    return Generator();
}

ScopedDiceSeed::ScopedDiceSeed(std::uint64_t seed) : previous_(Generator()) {
    Generator() = DiceGenerator(seed);
}

ScopedDiceSeed::~ScopedDiceSeed() {
    Generator() = previous_;
}

ScopedDiceRandomSource::ScopedDiceRandomSource(RandomSource& source) : previous_(g_script) {
    g_script = &source;
}

ScopedDiceRandomSource::~ScopedDiceRandomSource() {
    g_script = previous_;
}

std::int16_t ThrowDie(std::int16_t sides, double r) {
    // floor(sides * r) + 1; the cast truncates towards zero, so negative products step down.
    const double product = sides * r;
    int face = static_cast<int>(product);
    if (product < face) {
        --face;
    }
    ++face;
    // For r just below 1 the product can round up to `sides` itself.
    if (sides > 0 && face > sides) {
        face = sides;
    }
    return static_cast<std::int16_t>(face);
}

DiceList RollDice(std::int16_t count, std::int16_t sides, bool exploding) {
    DiceList list;
    if (count <= 0) {
        return list;
    }
    list.resize(static_cast<std::size_t>(count));
    if (g_script != nullptr) {
        RandomSource& script = *g_script;
        FillDice(list, exploding,
                 [&script, sides] { return ThrowDie(sides, script.NextUniform()); });
        return list;
    }
    DiceGenerator& generator = Generator();
    if (sides <= 0) {
        // Zero or negative sides only come from the free roll's field: the formula serves.
        FillDice(list, exploding,
                 [&generator, sides] { return ThrowDie(sides, generator.NextUniform()); });
        return list;
    }
    const auto n = static_cast<std::uint32_t>(sides);
    FillDice(list, exploding, [&generator, n] { return static_cast<int>(generator.Below(n)) + 1; });
    return list;
}
void SortDescending(DiceList& list) {
    if (list.size() < 64) {
        std::sort(list.begin(), list.end(), std::greater<>());
        return;
    }
    // Results crowd into a narrow band (1 to 17 for most exploding dice), so counting them is
    // linear where a comparison sort is not.
    const auto [low, high] = std::minmax_element(list.begin(), list.end());
    const int lowest = *low;
    const auto span = static_cast<std::size_t>(*high - lowest) + 1;
    if (span > list.size() * 4) {
        std::sort(list.begin(), list.end(), std::greater<>());
        return;
    }
    std::vector<int> counts(span);
    for (std::int16_t result : list) {
        ++counts[static_cast<std::size_t>(result - lowest)];
    }
    auto out = list.begin();
    for (std::size_t i = span; i-- > 0;) {
        out = std::fill_n(out, counts[i], static_cast<std::int16_t>(lowest + static_cast<int>(i)));
    }
}

int DiceCount(const DiceList& list) {
    return static_cast<int>(list.size());
}

int CountSuccesses(const DiceList& list, std::int16_t target) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [target](std::int16_t r) { return r >= target; }));
}

int CountOnes(const DiceList& list) {
    return static_cast<int>(std::count(list.begin(), list.end(), std::int16_t{1}));
}

long long SumResults(const DiceList& list) {
    return std::accumulate(list.begin(), list.end(), 0LL);
}

std::string FormatResults(const DiceList& list) {
    // Written straight into the string: at most six characters and a separator per result.
    constexpr std::size_t kWidest = sizeof "-32768, " - 1;
    std::string text(list.size() * kWidest, '\0');
    char* out = text.data();
    char* const end = out + text.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            *out++ = ',';
            *out++ = ' ';
        }
        out = std::to_chars(out, end, list[i]).ptr;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

DiceList CombineResults(const DiceList& dice, const DiceList& pool) {
    DiceList total;
    total.reserve(dice.size() + pool.size());
    total.insert(total.end(), dice.begin(), dice.end());
    total.insert(total.end(), pool.begin(), pool.end());
    return total;
}

DiceList MergeSorted(const DiceList& dice, const DiceList& pool) {
    DiceList total(dice.size() + pool.size());
    std::merge(dice.begin(), dice.end(), pool.begin(), pool.end(), total.begin(), std::greater<>());
    return total;
}
