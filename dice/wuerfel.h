#pragma once

// The dice operations every roll is built from. Nothing here touches a window.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Die results in roll order. An exploding die holds the sum of all its throws.
using DiceList = std::vector<std::int16_t>;

// Uniform values in [0, 1). The process has one source; tests swap in scripted ones.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double NextUniform() = 0;
};

// Mersenne twister with 53-bit uniform doubles; the process source and the fixed-seed
// statistical tests both use it.
class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed) : engine_(seed) {}
    explicit SeededRandomSource(std::seed_seq& seeds) : engine_(seeds) {}
    double NextUniform() override;

private:
    std::mt19937_64 engine_;
};

// The source RollDice draws from. Seeded once per process from std::random_device mixed
// with the clock: re-seeding on every roll would repeat rolls made within one clock tick.
[[nodiscard]] RandomSource& DiceRandomSource();

// Replaces the source until the guard goes out of scope.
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

// Counts are int: a combined list of W6 and pool dice can hold more than 32767 results.
[[nodiscard]] int DiceCount(const DiceList& list);
[[nodiscard]] int CountSuccesses(const DiceList& list, std::int16_t target);
[[nodiscard]] int CountOnes(const DiceList& list);
[[nodiscard]] long long SumResults(const DiceList& list);

// "12, 6, 4, 1"; an empty list gives an empty text.
[[nodiscard]] std::string FormatResults(const DiceList& list);

// All W6 results followed by all pool results.
[[nodiscard]] DiceList CombineResults(const DiceList& dice, const DiceList& pool);
