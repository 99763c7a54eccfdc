// The cost of the computer player: one leaf evaluation as the search does it (both sides' moves
// generated, then the score), one generate_moves call, and a whole search from the kick-off of
// each board width at each level.
//
// BM_Search/level:L/cols:C is registered for the levels whose search from that kick-off ends
// within about a minute; a quick run keeps to the cheap ones, e.g.
//   bench_search --benchmark_filter='BM_(EvalLeaf|EvaluateOnly|Generate)|BM_Search/level:[12]/'
#include <benchmark/benchmark.h>

#include <array>

#include "computer/evaluation.h"
#include "computer/search.h"
#include "kickoff.h"
#include "rules/rules.h"

namespace gp {
namespace {

// The deepest level whose search from the kick-off of 5, 6, 7 and 8 columns ends within about
// a minute with the plain search.
constexpr std::array<int, 4> kDeepestLevel{4, 3, 3, 3};  // for 5, 6, 7, 8 columns

// What the search does at every leaf: the side to move's moves, the opponent's, the score.
void BM_EvalLeaf(benchmark::State& bench) {
  KickOff k(static_cast<int>(bench.range(0)));
  Rules& rules = k.rules;
  BySide<int> mobility{0, 0};
  for (auto _ : bench) {
    mobility[Side::Black] = rules.generate_moves(1);
    mobility[Side::White] = rules.generate_moves_as(1, Side::White);
    benchmark::DoNotOptimize(evaluate_leaf(rules, 1, mobility));
  }
  bench.counters["evals/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvalLeaf)->ArgName("cols")->DenseRange(5, 8);

// The score alone, the move counts being known.
void BM_EvaluateOnly(benchmark::State& bench) {
  KickOff k(static_cast<int>(bench.range(0)));
  const BySide<int> mobility{k.rules.generate_moves(1), 30};
  for (auto _ : bench) benchmark::DoNotOptimize(evaluate_leaf(k.rules, 1, mobility));
}
BENCHMARK(BM_EvaluateOnly)->ArgName("cols")->DenseRange(5, 8);

void BM_Generate(benchmark::State& bench) {
  KickOff k(static_cast<int>(bench.range(0)));
  for (auto _ : bench) benchmark::DoNotOptimize(k.rules.generate_moves(1));
  bench.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Generate)->ArgName("cols")->DenseRange(5, 8);

// A whole search as the computer's first move of a game, repeatable: the same seed each time.
void BM_Search(benchmark::State& bench) {
  const int level = static_cast<int>(bench.range(0));
  const int cols = static_cast<int>(bench.range(1));
  NullSearchDisplay display;
  SearchControl control;
  std::uint64_t evaluations = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    KickOff k(cols);
    k.turn.level = level;
    GameSearch search(k.rules, k.turn, display, control);
    search.reset_results();
    bench.ResumeTiming();
    search.search_best_move_plain();  // the baseline: the plain search
    evaluations += search.state().evaluations;
  }
  bench.counters["evals"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
  bench.counters["evals/s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}

void search_arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "cols"});
  for (int cols = 5; cols <= 8; ++cols)
    for (int level = 1; level <= kDeepestLevel[cols - 5]; ++level) b->Args({level, cols});
}
BENCHMARK(BM_Search)->Apply(search_arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
