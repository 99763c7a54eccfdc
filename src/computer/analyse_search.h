// The game's search run for analysis: on the loaded position, for the side to move, without
// screen, keyboard or waiting, reporting what every iteration of the deepening ended with.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "computer/search.h"
#include "rules/rules.h"

namespace gp {

constexpr int kLowestSearchLevel = 1;
constexpr int kHighestSearchLevel = 9;

struct SearchIteration {
  int depth = 0;
  int value = 0;                  // for the side to move
  std::optional<Move> move;       // none before the search has adopted a move
  std::uint64_t evaluations = 0;  // positions evaluated so far
};

// Precondition: ply 0 loaded with the position (goal rows set). level is 1..9.
std::vector<SearchIteration> search_iterations(Rules& rules, int level, SearchMode mode);

}  // namespace gp
