#pragma once

// The dice operations every roll is built from. Nothing here touches a window.

#include <cstdint>
#include <string>
#include <vector>

// Die results in roll order. An exploding die holds the sum of all its throws.
using DiceList = std::vector<std::int16_t>;

// xoshiro256**: fast, with 256 bits of state and no known statistical flaw at dice sizes.
class DiceGenerator {
public:
    explicit DiceGenerator(std::uint64_t seed);

    std::uint64_t Next() {
        const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = RotateLeft(state_[3], 45);
        return result;
    }

    // Uniform in [0, n) for n of at least 1, without bias: Lemire's multiply-and-reject.
    std::uint32_t Below(std::uint32_t n) {
        std::uint64_t product = (Next() >> 32) * n;
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
            while (low < threshold) {
                product = (Next() >> 32) * n;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    // Uniform in [0, 1) with 53 bits.
    double NextUniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

// Replaces the process generator by one with a fixed seed until the guard goes out of scope,
// for statistical tests that must not flake.
class ScopedDiceSeed {
public:
    explicit ScopedDiceSeed(std::uint64_t seed);
    ~ScopedDiceSeed();
    ScopedDiceSeed(const ScopedDiceSeed&) = delete;
    ScopedDiceSeed& operator=(const ScopedDiceSeed&) = delete;

private:
    DiceGenerator previous_;
};

// Uniform values in [0, 1) from a script. While a ScopedDiceRandomSource holds one, every throw
// comes from it, one value per throw, so that tests can name exact faces.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double NextUniform() = 0;
};

class ScopedDiceRandomSource {
public:
    explicit ScopedDiceRandomSource(RandomSource& source);
    ~ScopedDiceRandomSource();
    ScopedDiceRandomSource(const ScopedDiceRandomSource&) = delete;
    ScopedDiceRandomSource& operator=(const ScopedDiceRandomSource&) = delete;

private:
    RandomSource* previous_;
};

// One throw of a die with `sides` sides for the uniform value r: floor(sides * r) + 1.
// Zero sides always give 1; negative sides s give s + 1 up to 1.
[[nodiscard]] std::int16_t ThrowDie(std::int16_t sides, double r);

// Rolls `count` dice; a negative count rolls none. An exploding die throws again and adds
// for as long as its running total is a multiple of 6, so a six-sided one never shows 6, 12, ...
[[nodiscard]] DiceList RollDice(std::int16_t count, std::int16_t sides, bool exploding);

void SortDescending(DiceList& list);

// A run of equal results in a sorted list: what a roll's counts and texts are taken from, since
// a sorted roll of thousands of dice holds only a handful of distinct results.
struct ResultRun {
    std::int16_t result;
    int count;
    bool operator==(const ResultRun& other) const {
        return result == other.result && count == other.count;
    }
};
using ResultRuns = std::vector<ResultRun>;

// SortDescending, giving the sorted list's runs as well, from the same tallies.
[[nodiscard]] ResultRuns SortIntoRuns(DiceList& list);
// The runs of a list in its order; equal results apart from each other make runs of their own.
[[nodiscard]] ResultRuns RunsOf(const DiceList& list);
// The runs of the two sorted lists merged into one sorted list, without making that list.
[[nodiscard]] ResultRuns MergeRuns(const ResultRuns& first, const ResultRuns& second);
[[nodiscard]] int CountSuccesses(const ResultRuns& runs, std::int16_t target);
[[nodiscard]] int CountOnes(const ResultRuns& runs);
// FormatResults of the list these are the runs of.
[[nodiscard]] std::string FormatRuns(const ResultRuns& runs);

// Counts are int: a combined list of W6 and pool dice can hold more than 32767 results.
[[nodiscard]] int DiceCount(const DiceList& list);
[[nodiscard]] int CountSuccesses(const DiceList& list, std::int16_t target);
[[nodiscard]] int CountOnes(const DiceList& list);
[[nodiscard]] long long SumResults(const DiceList& list);

// "12, 6, 4, 1"; an empty list gives an empty text.
[[nodiscard]] std::string FormatResults(const DiceList& list);

// All W6 results followed by all pool results.
[[nodiscard]] DiceList CombineResults(const DiceList& dice, const DiceList& pool);

// Both lists already sorted largest first, merged into one list sorted the same way: what
// CombineResults and SortDescending give, in linear time.
[[nodiscard]] DiceList MergeSorted(const DiceList& dice, const DiceList& pool);
