// The plain and the accelerated computer player side by side, in one run:
//   BM_EvalLeaf/<path>/cols:C    one leaf evaluation: both sides' move counts and the score
//                                (plain: two generated lists; fast: bitboard counts; frontier:
//                                a child valued from its parent's counts, as the search does)
//   BM_Generate/<path>/cols:C    one generate_moves call (plain, or the bitboard generator)
//   BM_Search/level:L/cols:C/<path>
//                                a whole search from the kick-off, the computer's first move
//                                (plain; fast with the game's thread count, GRIDPUCK_THREADS or
//                                the machine's; fast1 with one thread)
//   BM_Game/level:L/cols:C/moves:N/<cold|warm>
//                                the computer against itself from the kick-off for N moves on
//                                the fast path with the game's thread count: each search on a
//                                table of its own (cold) or on the table the game keeps (warm).
//                                Both play the same game; `line` sums its moves, to show it,
//                                and median_ms is the median time of a move
//   BM_Ponder/level:L/cols:C/moves:N/human_s:S/human:<even|weaker>/<off|on>
//                                the computer (Black) against a scripted human (White) who
//                                takes S seconds a move and then plays what a search of the
//                                same level (even) or two levels lower (weaker) chose, made
//                                before its time starts; with `on` the computer thinks about the
//                                reply it expects meanwhile. median_wait_ms is the median time from
//                                the human's move to the computer's (expected_ and other_: after
//                                the expected reply and after another move, with the leaf
//                                evaluations of each), hits the replies the pondering took
//                                over (of `replies`); `line` sums the game's moves, the same
//                                with and without the pondering
// A search still running after GRIDPUCK_BENCH_LIMIT seconds (default 120) is stopped and
// reported as not finished. Each run prints the machine's hardware threads and the thread
// count of the fast path. Quick check: --benchmark_filter='BM_(EvalLeaf|Generate)|level:[12]/'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "computer/evaluation.h"
#include "computer/fast_evaluation.h"
#include "computer/fast_frontier.h"
#include "computer/fast_search.h"
#include "computer/ponderer.h"
#include "computer/search.h"
#include "kickoff.h"
#include "rules/bitboard_moves.h"
#include "rules/game.h"
#include "rules/rules.h"

namespace gp {
namespace {

double time_limit_seconds() {
  const char* text = std::getenv("GRIDPUCK_BENCH_LIMIT");
  const double limit = text ? std::atof(text) : 0.0;
  return limit > 0 ? limit : 120.0;
}

void count_rate(benchmark::State& bench, const char* name, double count) {
  bench.counters[name] = benchmark::Counter(count, benchmark::Counter::kIsRate);
}

// ---- Leaf evaluations ----

void leaf_plain(benchmark::State& bench, int cols) {
  KickOff k(cols);
  Rules& rules = k.rules;
  BySide<int> mobility{0, 0};
  for (auto _ : bench) {
    mobility[Side::Black] =
        rules.generator().generate_plain(rules.plies(), 1, rules.plies().side(1));
    mobility[Side::White] = rules.generator().generate_plain(rules.plies(), 1, Side::White);
    benchmark::DoNotOptimize(evaluate_leaf(rules, 1, mobility));
  }
  count_rate(bench, "evals/s", static_cast<double>(bench.iterations()));
}

// The fast leaves are compiled, as the search is, with the population-count instruction where
// the processor has one.
GP_POPCOUNT_CLONES void leaf_fast(benchmark::State& bench, int cols) {
  KickOff k(cols);
  const BoardGeometry g = make_geometry(k.setup);
  const FastEvaluation evaluation(g);
  const BitPosition b = bit_position(k.rules.plies().board(1), g);
  for (auto _ : bench) benchmark::DoNotOptimize(evaluation.leaf_value(b, Side::Black));
  count_rate(bench, "evals/s", static_cast<double>(bench.iterations()));
}

// Every child of the kick-off valued from the kick-off's counts, the exact value each time.
GP_POPCOUNT_CLONES void leaf_frontier(benchmark::State& bench, int cols) {
  KickOff k(cols);
  const BoardGeometry g = make_geometry(k.setup);
  const FastEvaluation evaluation(g);
  const BitPosition b = bit_position(k.rules.plies().board(1), g);
  const FrontierNode node(evaluation, b, Side::Black);
  SearchMoveList list;
  node.list_moves(list);
  std::uint64_t evaluations = 0;
  for (auto _ : bench) {
    for (int i = 0; i < list.count; ++i)
      benchmark::DoNotOptimize(node.leaf_value_after(list.move[i]));
    evaluations += static_cast<std::uint64_t>(list.count);
  }
  count_rate(bench, "evals/s", static_cast<double>(evaluations));
}

// ---- generate_moves ----

void generate_plain(benchmark::State& bench, int cols) {
  KickOff k(cols);
  for (auto _ : bench)
    benchmark::DoNotOptimize(
        k.rules.generator().generate_plain(k.rules.plies(), 1, k.rules.plies().side(1)));
  count_rate(bench, "calls/s", static_cast<double>(bench.iterations()));
}

void generate_bitboard(benchmark::State& bench, int cols) {
  KickOff k(cols);
  for (auto _ : bench)
    benchmark::DoNotOptimize(
        generate_moves_bitboard(k.rules.generator(), k.rules.plies(), 1, k.rules.plies().side(1)));
  count_rate(bench, "calls/s", static_cast<double>(bench.iterations()));
}

// ---- Whole searches ----

// Stops the search once the time limit has passed.
class TimeLimit final : public SearchControl {
 public:
  TimeLimit(TurnState& turn, double seconds)
      : turn_(turn), end_(std::chrono::steady_clock::now() + to_duration(seconds)) {}
  void poll_interrupt() override {
    if (std::chrono::steady_clock::now() < end_) return;
    turn_.stop = StopCode::kRestartTurn;
    expired_ = true;
  }
  bool expired() const { return expired_; }

 private:
  static std::chrono::steady_clock::duration to_duration(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
  }
  TurnState& turn_;
  std::chrono::steady_clock::time_point end_;
  bool expired_ = false;
};

enum class SearchPath { kPlain, kFast, kFastOneThread };

void search(benchmark::State& bench, int level, int cols, SearchPath path) {
  NullSearchDisplay display;
  std::uint64_t evaluations = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    KickOff k(cols, level);
    TimeLimit limit(k.turn, time_limit_seconds());
    GameSearch plain(k.rules, k.turn, display, limit);
    plain.reset_results();
    SearchState fast_state;
    FastSearchOptions options;
    options.threads = path == SearchPath::kFastOneThread ? 1 : 0;
    bench.ResumeTiming();
    if (path == SearchPath::kPlain) {
      plain.search_best_move_plain();
      evaluations += plain.state().evaluations;
    } else {
      FastSearch(k.rules, k.turn, display, limit, options).search_best_move(fast_state);
      evaluations += fast_state.evaluations;
    }
    if (limit.expired()) {
      const std::string message =
          "not finished within " + std::to_string(static_cast<int>(time_limit_seconds())) + " s";
      bench.SkipWithError(message.c_str());
      break;
    }
  }
  bench.counters["evals"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void game(benchmark::State& bench, int level, int cols, int moves, bool warm) {
  NullSearchDisplay display;
  std::uint64_t evaluations = 0;
  double line = 0;
  std::vector<double> move_ms;
  for (auto _ : bench) {
    bench.PauseTiming();
    KickOff k(cols, level);
    Game played(k.rules, k.game);
    SearchMemory memory;
    FastSearchOptions options;
    options.memory = warm ? &memory : nullptr;
    bench.ResumeTiming();
    for (int m = 0; m < moves && !k.game.game_over; ++m) {
      played.load_position();
      k.turn.chosen_move = ChosenMove{};
      k.turn.stop = StopCode::kNone;
      TimeLimit limit(k.turn, time_limit_seconds());
      SearchState state;
      const auto start = std::chrono::steady_clock::now();
      FastSearch(k.rules, k.turn, display, limit, options).search_best_move(state);
      move_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      evaluations += state.evaluations;
      const ChosenMove& chosen = k.turn.chosen_move;
      if (limit.expired() || !chosen.move) break;
      const Move& c = *chosen.move;
      line += (m + 1) * (c.from_row * 1000 + c.from_col * 100 + c.to_row * 10 + c.to_col +
                         c.puck_row * 0.1 + c.puck_col * 0.01);
      played.commit_move(chosen);
      if (std::abs(chosen.value) == kWinScore) break;
      k.game.side_to_move = opponent(k.game.side_to_move);
    }
  }
  bench.counters["evals"] = static_cast<double>(evaluations);
  bench.counters["line"] = line;
  bench.counters["moves"] = static_cast<double>(move_ms.size());
  bench.counters["median_ms"] = median(move_ms);
}

// The human's move: a search of its own, on a table of its own, made before its thinking time
// starts (so it takes nothing from the pondering).
ChosenMove human_move(KickOff& k, Game& played, int level) {
  NullSearchDisplay display;
  SearchControl none;
  TurnState turn;
  turn.level = std::max(1, level);
  played.load_position();
  SearchState state;
  FastSearchOptions options;
  options.threads = 1;
  FastSearch(k.rules, turn, display, none, options).search_best_move(state);
  return turn.chosen_move;
}

// The human's move is the reply the computer's last search expected.
bool expected_reply(const SearchMemory& memory, const ChosenMove& move) {
  if (!memory.expected_line()) return false;
  const Move& r = memory.expected_line()->reply;
  return move.move && r.from() == move.move->from() && r.to() == move.move->to() &&
         r.puck() == move.move->puck();
}

// The computer's waits and evaluations after the human's moves, split by whether the move was
// the expected one (in both runs, so that the two can be put side by side: they play the same
// game).
struct Waits {
  std::vector<double> all_ms, expected_ms, other_ms;
  double expected_evals = 0;
  double other_evals = 0;
  void add(bool expected, double ms, double evals) {
    all_ms.push_back(ms);
    (expected ? expected_ms : other_ms).push_back(ms);
    (expected ? expected_evals : other_evals) += evals;
  }
};

void ponder_game(benchmark::State& bench, int level, int cols, int moves, double human_seconds,
                 int human_level, bool on) {
  Waits waits;
  int replies = 0;
  double line = 0;
  Ponderer ponderer(on ? Ponderer::Mode::kBackground : Ponderer::Mode::kOff);
  for (auto _ : bench) {
    KickOff k(cols, level);
    Game played(k.rules, k.game);
    SearchMemory memory;
    NullSearchDisplay display;
    bool expected = false;
    for (int m = 0; m < moves && !k.game.game_over; ++m) {
      ChosenMove chosen;
      if (k.game.side_to_move == Side::White) {
        chosen = human_move(k, played, human_level);
        expected = expected_reply(memory, chosen);
        ponderer.start(k.rules, k.game.game_board, Side::White, k.turn,
                       SearchMode{.memory = &memory});
        std::this_thread::sleep_for(std::chrono::duration<double>(human_seconds));
        played.commit_move(chosen);
        ponderer.finish(true, k.game.game_board, Side::Black);
        ++replies;
      } else {
        played.load_position();
        k.turn.chosen_move = ChosenMove{};
        k.turn.stop = StopCode::kNone;
        TimeLimit limit(k.turn, time_limit_seconds());
        GameSearch search(k.rules, k.turn, display, limit, SearchMode{.memory = &memory});
        search.reset_results();
        const auto start = std::chrono::steady_clock::now();
        search.search_best_move();
        if (m > 0)
          waits.add(
              expected,
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count(),
              static_cast<double>(search.state().evaluations));
        chosen = k.turn.chosen_move;
        if (limit.expired() || !chosen.move) break;
        played.commit_move(chosen);
      }
      const Move& c = *chosen.move;
      line += (m + 1) * (c.from_row * 1000 + c.from_col * 100 + c.to_row * 10 + c.to_col +
                         c.puck_row * 0.1 + c.puck_col * 0.01);
      if (std::abs(chosen.value) == kWinScore) break;
      k.game.side_to_move = opponent(k.game.side_to_move);
    }
  }
  bench.counters["median_wait_ms"] = median(waits.all_ms);
  bench.counters["expected_wait_ms"] = median(waits.expected_ms);
  bench.counters["other_wait_ms"] = median(waits.other_ms);
  bench.counters["expected_evals"] = waits.expected_evals;
  bench.counters["other_evals"] = waits.other_evals;
  bench.counters["replies"] = replies;
  bench.counters["expected"] = static_cast<double>(waits.expected_ms.size());
  bench.counters["hits"] = ponderer.counts().hits;
  bench.counters["line"] = line;
}

// Whole searches and games run once each, timed on the wall clock: one run already takes
// long enough, and the helper threads make CPU time misleading.
template <class Fn, class... Args>
void register_run_once(const std::string& name, Fn fn, Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), fn, args...)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
}

std::string level_cols(int level, int cols) {
  return "/level:" + std::to_string(level) + "/cols:" + std::to_string(cols);
}

void register_all() {
  benchmark::AddCustomContext("hardware_threads",
                              std::to_string(std::thread::hardware_concurrency()));
  benchmark::AddCustomContext("fast_search_threads", std::to_string(search_thread_count()));
  for (int cols = 5; cols <= 8; ++cols) {
    const std::string c = "/cols:" + std::to_string(cols);
    benchmark::RegisterBenchmark(("BM_EvalLeaf/plain" + c).c_str(), leaf_plain, cols);
    benchmark::RegisterBenchmark(("BM_EvalLeaf/fast" + c).c_str(), leaf_fast, cols);
    benchmark::RegisterBenchmark(("BM_EvalLeaf/frontier" + c).c_str(), leaf_frontier, cols);
    benchmark::RegisterBenchmark(("BM_Generate/plain" + c).c_str(), generate_plain, cols);
    benchmark::RegisterBenchmark(("BM_Generate/bitboard" + c).c_str(), generate_bitboard, cols);
  }
  const std::pair<const char*, SearchPath> paths[] = {{"plain", SearchPath::kPlain},
                                                      {"fast", SearchPath::kFast},
                                                      {"fast1", SearchPath::kFastOneThread}};
  for (int level = 1; level <= 9; ++level) {
    for (int cols = 5; cols <= 8; ++cols) {
      for (const auto& [name, path] : paths) {
        register_run_once("BM_Search" + level_cols(level, cols) + "/" + name, search, level, cols,
                          path);
      }
    }
  }
  for (int level = 1; level <= 9; ++level) {
    for (int cols = 5; cols <= 8; ++cols) {
      for (int moves : {10, 30}) {
        for (bool warm : {false, true}) {
          register_run_once("BM_Game" + level_cols(level, cols) +
                                "/moves:" + std::to_string(moves) + (warm ? "/warm" : "/cold"),
                            game, level, cols, moves, warm);
        }
      }
    }
  }
  for (int level = 1; level <= 9; ++level) {
    for (int cols = 5; cols <= 8; ++cols) {
      for (int moves : {10, 30}) {
        for (int human_s : {1, 5, 15}) {
          for (const auto& [human, human_level] :
               {std::pair{"even", level}, std::pair{"weaker", level - 2}}) {
            for (bool on : {false, true}) {
              register_run_once("BM_Ponder" + level_cols(level, cols) + "/moves:" +
                                    std::to_string(moves) + "/human_s:" + std::to_string(human_s) +
                                    "/human:" + human + (on ? "/on" : "/off"),
                                ponder_game, level, cols, moves, human_s, human_level, on);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace gp

int main(int argc, char** argv) {
  gp::register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
