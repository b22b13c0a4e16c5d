// Cost of the dice engine per die, from a handful of dice up to the largest count a field
// accepts. Run: build/bench/dice_bench
#include <benchmark/benchmark.h>

#include "dice/dicetable.h"
#include "dice/history.h"
#include "dice/odds.h"
#include "dice/rolls.h"
#include "dice/wuerfel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

void BM_RollDiceExploding(benchmark::State& state) {
    const auto count = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollDice(count, 6, true));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RollDiceExploding)->Arg(10)->Arg(1000)->Arg(32767);

// Roll, sort, count and format of W6 and pool dice, as one Roll click does it.
void BM_RollStandard(benchmark::State& state) {
    const auto count = static_cast<std::int16_t>(state.range(0));
    const RollRules rules;
    ResultPanel panel;
    for (auto _ : state) {
        panel.ClearResults();
        RollStandard(panel, rules, 4, count, count);
        benchmark::DoNotOptimize(panel.lblResultsTotal.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RollStandard)->Arg(10)->Arg(1000)->Arg(32767);

// The floor for BM_RollStandard: the same two rolls, each sorted by one tally of its results,
// and every list, count and text taken from those tallies, with nothing else. Exploding dice
// above 72 are left out of the tally's range, which no roll of these sizes reaches in practice.
constexpr int kFloorSpan = 73;
using FloorTally = std::array<int, kFloorSpan>;

FloorTally FloorSort(DiceList& list) {
    FloorTally tally{};
    for (std::int16_t result : list) {
        ++tally[static_cast<std::size_t>(std::min<int>(result, kFloorSpan - 1))];
    }
    auto out = list.begin();
    for (int value = kFloorSpan; value-- > 0;) {
        out = std::fill_n(out, tally[static_cast<std::size_t>(value)],
                          static_cast<std::int16_t>(value));
    }
    return tally;
}

std::string FloorText(const FloorTally& tally) {
    std::size_t size = 0;
    for (int value = 1; value < kFloorSpan; ++value) {
        const int digits = value < 10 ? 1 : 2;
        size += static_cast<std::size_t>(tally[static_cast<std::size_t>(value)] * (digits + 2));
    }
    if (size == 0) {
        return {};
    }
    std::string text(size - 2, ' ');
    char* out = text.data();
    bool first = true;
    for (int value = kFloorSpan; value-- > 1;) {
        const char item[4] = {',', ' ', static_cast<char>('0' + (value < 10 ? value : value / 10)),
                              static_cast<char>('0' + value % 10)};
        const std::size_t length = value < 10 ? 3 : 4;
        auto rest = static_cast<std::size_t>(tally[static_cast<std::size_t>(value)]);
        if (first && rest > 0) {
            std::memcpy(out, item + 2, length - 2);
            out += length - 2;
            --rest;
            first = false;
        }
        if (rest == 0) {
            continue;
        }
        // The bytes written so far of this run are copied onto its end until it is whole.
        const std::size_t bytes = rest * length;
        std::memcpy(out, item, length);
        for (std::size_t written = length; written < bytes;) {
            const std::size_t n = std::min(written, bytes - written);
            std::memcpy(out + written, out, n);
            written += n;
        }
        out += bytes;
    }
    return text;
}

void BM_RollStandardFloor(benchmark::State& state) {
    const auto count = static_cast<std::int16_t>(state.range(0));
    const std::int16_t mw = 4;
    ResultPanel panel;
    for (auto _ : state) {
        panel.ClearResults();
        DiceList dice = RollDice(count, 6, true);
        const FloorTally diceTally = FloorSort(dice);
        DiceList pool = RollDice(count, 6, true);
        const FloorTally poolTally = FloorSort(pool);
        FloorTally total{};
        int successes[2] = {0, 0};
        for (int value = 0; value < kFloorSpan; ++value) {
            const auto v = static_cast<std::size_t>(value);
            total[v] = diceTally[v] + poolTally[v];
            if (value >= mw) {
                successes[0] += diceTally[v];
                successes[1] += poolTally[v];
            }
        }
        panel.lblResultsDice = FloorText(diceTally);
        panel.lblSuccessDice = std::to_string(successes[0]);
        panel.lblOnesDice = std::to_string(diceTally[1]);
        panel.lblResultsPool = FloorText(poolTally);
        panel.lblSuccessPool = std::to_string(successes[1]);
        panel.lblOnesPool = std::to_string(poolTally[1]);
        panel.lblResultsTotal = FloorText(total);
        panel.lblSuccessTotal = std::to_string(successes[0] + successes[1]);
        panel.lblOnesTotal = std::to_string(total[1]);
        benchmark::DoNotOptimize(panel.lblResultsTotal.data());
        benchmark::DoNotOptimize(dice.data());
        benchmark::DoNotOptimize(pool.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RollStandardFloor)->Arg(10)->Arg(1000)->Arg(32767);

// The exact odds the Würfeln button shows, for W6 and pool dice of this count each.
void BM_StandardRollOdds(benchmark::State& state) {
    const auto count = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(StandardRollOdds(5, count, count, 1));
    }
}
BENCHMARK(BM_StandardRollOdds)->Arg(10)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// A whole Roll command as the window runs it: fields read, roll, panel, history entry.
void BM_RollCommandWithHistory(benchmark::State& state) {
    DiceTable table([] { return RollRules{}; }, ',', [](const std::string&, const std::string&) {});
    const std::string count = std::to_string(state.range(0));
    for (auto _ : state) {
        table.fields.txtAnzW6 = count;
        table.fields.txtPool = count;
        table.RollCommand();
        benchmark::DoNotOptimize(table.panel.lblResultsTotal.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RollCommandWithHistory)->Arg(10)->Arg(32767);

// A full history of 10,000 rolls of 210 W6 and 209 pool dice, as Verlauf copies and saves it.
const RollHistory& FullHistory() {
    static const RollHistory history = [] {
        DiceTable table([] { return RollRules{}; }, ',',
                        [](const std::string&, const std::string&) {});
        table.SetClock([] { return std::string("20:15:03"); });
        for (std::size_t i = 0; i < RollHistory::kMaxEntries; ++i) {
            table.fields.txtAnzW6 = "210";
            table.fields.txtPool = "209";
            table.RollCommand();
        }
        return table.history;
    }();
    return history;
}

void BM_WriteHistoryLines(benchmark::State& state) {
    std::vector<const HistoryEntry*> entries;
    for (const HistoryEntry& entry : FullHistory().Entries()) {
        entries.push_back(&entry);
    }
    for (auto _ : state) {
        std::size_t bytes = 0;
        WriteHistoryLines(entries, [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        });
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WriteHistoryLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
