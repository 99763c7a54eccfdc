// The analysis tool's match: the computer plays itself without a screen, game after game, and
// the results are counted by level. Each game starts from the kick-off of the set-up asked for,
// with no draw offers; a game still going after the round limit is adjudicated a draw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/game_setup.h"
#include "tools/analyse/analyse_tool.h"

namespace gp {

struct MatchSettings {
  BySide<int> level{1, 1};
  GameSetup setup;  // mode, line-ups, shot rule and size
  int games = 2;
  int round_limit = 60;
  int threads = 1;
  std::uint64_t seed = 1;
  bool alternate = false;  // the levels change sides after every game
  std::string record_file;
};

struct MatchGame {
  BySide<int> level{};         // the level that played each side
  std::optional<Side> winner;  // none for a draw
  int rounds = 0;
  bool adjudicated = false;
  std::vector<Move> moves;
};

// Plays one game of the match (number counts from 1, and with the seed picks its random
// numbers).
MatchGame play_match_game(const MatchSettings& settings, int number);

AnalyseCommand match_command();

}  // namespace gp
