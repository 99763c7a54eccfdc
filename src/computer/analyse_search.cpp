#include "computer/analyse_search.h"

namespace gp {

namespace {

// Remembers what every iteration ended with.
class IterationRecorder final : public SearchControl {
 public:
  explicit IterationRecorder(const ComputerTurn& turn) : turn_(turn) {}
  void iteration_done(const SearchState& search) override {
    SearchIteration iteration;
    iteration.depth = search.search_depth;
    iteration.value = search.ply_best[1];
    iteration.move = turn_.chosen_move.move;
    iteration.evaluations = search.evaluations;
    iterations.push_back(iteration);
  }
  std::vector<SearchIteration> iterations;

 private:
  const ComputerTurn& turn_;
};

}  // namespace

std::vector<SearchIteration> search_iterations(Rules& rules, int level, SearchMode mode) {
  // The game's search, as the thinking driver runs it, with nothing shown and no keyboard.
  ComputerTurn turn;
  turn.level = level;
  NullSearchDisplay display;
  IterationRecorder recorder(turn);
  GameSearch search(rules, turn, display, recorder, mode);
  search.reset_results();
  search.search_best_move();
  return recorder.iterations;
}

}  // namespace gp
