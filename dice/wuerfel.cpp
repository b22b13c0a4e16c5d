#include "dice/wuerfel.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numeric>

namespace {

RandomSource* g_override = nullptr;

SeededRandomSource& ProcessSource() {
    static SeededRandomSource source = [] {
        std::random_device device;
        const auto now = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        std::seed_seq seeds{device(),
                            device(),
                            device(),
                            device(),
                            static_cast<std::uint32_t>(now),
                            static_cast<std::uint32_t>(now >> 32)};
        return SeededRandomSource(seeds);
    }();
    return source;
}

// A broken source that always yields sixes must not loop for ever nor overflow a result;
// a real die reaching this needs thousands of sixes in a row.
constexpr int kExplodingCap = std::numeric_limits<std::int16_t>::max() - 6;

}  // namespace

double SeededRandomSource::NextUniform() {
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

RandomSource& DiceRandomSource() {
    return g_override != nullptr ? *g_override : ProcessSource();
}

ScopedDiceRandomSource::ScopedDiceRandomSource(RandomSource& source) : previous_(g_override) {
    g_override = &source;
}

ScopedDiceRandomSource::~ScopedDiceRandomSource() {
    g_override = previous_;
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
    list.reserve(static_cast<std::size_t>(count));
    RandomSource& source = DiceRandomSource();
    for (int die = 0; die < count; ++die) {
        if (!exploding) {
            list.push_back(ThrowDie(sides, source.NextUniform()));
            continue;
        }
        int total = 0;
        do {
            total += ThrowDie(sides, source.NextUniform());
        } while (total % 6 == 0 && std::abs(total) < kExplodingCap);
        list.push_back(static_cast<std::int16_t>(total));
    }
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
