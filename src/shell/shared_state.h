// The one record of shared state for the whole run, owned by the game shell: a composition of
// the records that each layer defines for what it uses, plus the shell's own run flags and
// match record. The shell hands each part only the records it needs. Flags are bool here;
// where a flag is written to a file it becomes -1 (true) or 0 (false).
#pragma once

#include <array>
#include <string>

#include "computer/computer_turn.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "screen/assist.h"
#include "screen/display_settings.h"

namespace gp {

// Flags of the run, set at start-up and by the match loop.
struct RunFlags {
  int max_level = 9;
  bool clock_running = false;
  bool resumed_game = false;  // the game in progress came from the saved-game file
  std::string title_text;
  bool viewer_ready = false;
};

// The match: the number of the game in progress, the tally and each side's clock of the move
// under way.
struct MatchRecord {
  int game_no = 0;
  std::array<int, 3> match_score{0, 0, 0};  // ties, White wins, Black wins
  BySide<double> move_seconds{};
};

struct SharedState {
  GameSetup setup;
  GameRecord game;
  ComputerTurn turn;
  PlayerSettings players;
  DisplaySettings display;
  RunFlags run;
  MatchRecord match;
  AssistState assist;
};

}  // namespace gp
