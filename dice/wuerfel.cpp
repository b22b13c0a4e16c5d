#include "dice/wuerfel.h"

#include "text/repeated.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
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

// The generator of this process, seeded once from std::random_device mixed with the clock:
// re-seeding on every roll would repeat rolls made within one clock tick.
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
    static_cast<void>(SortIntoRuns(list));
}

ResultRuns SortIntoRuns(DiceList& list) {
    const auto compared = [&list] {
        std::sort(list.begin(), list.end(), std::greater<>());
        return RunsOf(list);
    };
    if (list.size() < 64) {
        return compared();
    }
    // Results crowd into a narrow band (1 to 17 for most exploding dice), so counting them is
    // linear where a comparison sort is not.
    int lowest = list.front();
    int highest = list.front();
    for (std::int16_t result : list) {  // a plain loop, which the compiler vectorizes
        lowest = std::min<int>(lowest, result);
        highest = std::max<int>(highest, result);
    }
    const auto span = static_cast<std::size_t>(highest - lowest) + 1;
    if (span > list.size() * 4) {
        return compared();
    }
    // Four tallies taken in turn: with so few distinct results one tally would wait on its
    // own last increment for almost every die.
    std::vector<int> counts(span * 4);
    int* const tally = counts.data();
    const std::size_t whole = list.size() - list.size() % 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        ++tally[static_cast<std::size_t>(list[i] - lowest)];
        ++tally[span + static_cast<std::size_t>(list[i + 1] - lowest)];
        ++tally[2 * span + static_cast<std::size_t>(list[i + 2] - lowest)];
        ++tally[3 * span + static_cast<std::size_t>(list[i + 3] - lowest)];
    }
    for (std::size_t i = whole; i < list.size(); ++i) {
        ++tally[static_cast<std::size_t>(list[i] - lowest)];
    }
    ResultRuns runs;
    auto out = list.begin();
    for (std::size_t i = span; i-- > 0;) {
        const int count =
            counts[i] + counts[span + i] + counts[2 * span + i] + counts[3 * span + i];
        if (count > 0) {
            const auto result = static_cast<std::int16_t>(lowest + static_cast<int>(i));
            runs.push_back({result, count});
            out = std::fill_n(out, count, result);
        }
    }
    return runs;
}

ResultRuns RunsOf(const DiceList& list) {
    ResultRuns runs;
    for (std::size_t i = 0; i < list.size();) {
        std::size_t end = i + 1;
        while (end < list.size() && list[end] == list[i]) {
            ++end;
        }
        runs.push_back({list[i], static_cast<int>(end - i)});
        i = end;
    }
    return runs;
}

ResultRuns MergeRuns(const ResultRuns& first, const ResultRuns& second) {
    ResultRuns merged;
    merged.reserve(first.size() + second.size());
    auto a = first.begin();
    auto b = second.begin();
    while (a != first.end() || b != second.end()) {
        if (b == second.end() || (a != first.end() && a->result > b->result)) {
            merged.push_back(*a++);
        } else if (a == first.end() || b->result > a->result) {
            merged.push_back(*b++);
        } else {
            merged.push_back({a->result, a->count + b->count});
            ++a;
            ++b;
        }
    }
    return merged;
}

int CountSuccesses(const ResultRuns& runs, std::int16_t target) {
    int successes = 0;
    for (const ResultRun& run : runs) {
        successes += run.result >= target ? run.count : 0;
    }
    return successes;
}

int CountOnes(const ResultRuns& runs) {
    int ones = 0;
    for (const ResultRun& run : runs) {
        ones += run.result == 1 ? run.count : 0;
    }
    return ones;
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
    return FormatRuns(RunsOf(list));
}

std::string FormatRuns(const ResultRuns& runs) {
    // Each run's text is made once and copied.
    struct RunText {
        char text[8];  // ", -32768"
        std::size_t length;
    };
    std::vector<RunText> texts(runs.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        RunText& text = texts[i];
        text.text[0] = ',';
        text.text[1] = ' ';
        text.length = static_cast<std::size_t>(
            std::to_chars(text.text + 2, text.text + sizeof text.text, runs[i].result).ptr -
            text.text);
        size += static_cast<std::size_t>(runs[i].count) * text.length;
    }
    if (size == 0) {
        return {};
    }
    std::string text(size - 2, '\0');  // no separator before the first result
    char* out = text.data();
    bool first = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        auto count = static_cast<std::size_t>(runs[i].count);
        if (first && count > 0) {
            std::memcpy(out, texts[i].text + 2, texts[i].length - 2);
            out += texts[i].length - 2;
            --count;
            first = false;
        }
        out = WriteRepeated(out, texts[i].text, texts[i].length, count);
    }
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
    // Run by run: both lists hold few distinct results, each in one run.
    DiceList total(dice.size() + pool.size());
    auto a = dice.begin();
    auto b = pool.begin();
    auto out = total.begin();
    const auto runEnd = [](DiceList::const_iterator from, DiceList::const_iterator end,
                           std::int16_t value) {
        return std::find_if(from, end, [value](std::int16_t r) { return r != value; });
    };
    while (a != dice.end() || b != pool.end()) {
        const std::int16_t value = b == pool.end() || (a != dice.end() && *a >= *b) ? *a : *b;
        const auto aEnd = a != dice.end() && *a == value ? runEnd(a, dice.end(), value) : a;
        const auto bEnd = b != pool.end() && *b == value ? runEnd(b, pool.end(), value) : b;
        out = std::fill_n(out, (aEnd - a) + (bEnd - b), value);
        a = aEnd;
        b = bEnd;
    }
    return total;
}
