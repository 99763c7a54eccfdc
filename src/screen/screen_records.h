// The records the screen layer reads and changes: the set-up, the game, the turn, the players,
// the display settings and the assist's marks.
#pragma once

#include "computer/turn_state.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "screen/assist.h"
#include "screen/display_settings.h"

namespace gp {

// The records the screen layer reads and changes, owned by the game shell (its SharedState
// adds the shell's own) or by a test of the screen.
struct ScreenState {
  GameSetup setup;
  GameRecord game;
  TurnState turn;
  PlayerSettings players;
  DisplaySettings display;
  AssistState assist;
};

// The records the screen layer reads and changes, wherever they are kept.
struct ScreenRecords {
  GameSetup& setup;
  GameRecord& game;
  TurnState& turn;
  PlayerSettings& players;
  DisplaySettings& display;
  AssistState& assist;
};

inline ScreenRecords screen_records(ScreenState& state) {
  return ScreenRecords{state.setup,   state.game,    state.turn,
                       state.players, state.display, state.assist};
}

}  // namespace gp
