// Cost of the dice engine per die, from a handful of dice up to the largest count a field
// accepts. Run: build/bench/dice_bench
#include <benchmark/benchmark.h>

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
    const ProgramSettings settings;
    ResultPanel panel;
    for (auto _ : state) {
        panel.ClearResults();
        RollStandard(panel, settings, 4, count, count);
        benchmark::DoNotOptimize(panel.lblResultsTotal.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RollStandard)->Arg(10)->Arg(1000)->Arg(32767);

}  // namespace

BENCHMARK_MAIN();
