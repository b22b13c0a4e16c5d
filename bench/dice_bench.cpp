// Cost of the dice engine per die, from a handful of dice up to the largest count a field
// accepts. Run: build/bench/dice_bench
#include <benchmark/benchmark.h>

#include "dice/dicetable.h"
#include "dice/odds.h"
#include "dice/rolls.h"
#include "dice/wuerfel.h"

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

}  // namespace

BENCHMARK_MAIN();
