// What a turn of the computer reads and sets, and the settings it honours. The function keys
// change these at any moment; the computer reads them afresh at each use.
#pragma once

#include <array>

#include "rules/position.h"

namespace gp {

// Written to the settings file as the number it stands for.
enum class PlayerType : int { kKeyboard = 1, kComputer = 2 };

// Why a stop was asked for, while the computer thinks or a human enters a move.
enum class StopCode : int {
  kNone = 0,
  kRestartTurn = 1,  // Esc, no current move accepted
  kAbortGame = 2,    // "!" and "Y"
  kQuit = 3,         // the quit request found set
  kPlayCurrent = 5,  // Esc and "Y": play the move held now
};

struct ComputerTurn {
  int level = 0;        // 1..max level once shown; the search goes level + 1 plies deep
  int debug_level = 0;  // 0..2: 1 and 2 trace the search on the screen
  ChosenMove chosen_move{};
  // A stop request: raised by a key, the quit request or a function key, and answered by the
  // search, the thinking wait and move entry, which end early.
  bool special_exit = false;
  StopCode special_code = StopCode::kNone;
  bool quit_req = false;  // a confirmed quit is waiting for the turn to end
};

// Who plays each side, the pause after (and minimum time of) a computer move, and whether the
// computer may offer draws.
struct PlayerSettings {
  BySide<PlayerType> player_type{PlayerType::kKeyboard, PlayerType::kKeyboard};
  float pause_secs = 1.0f;  // 0.1..9.9, single precision
  bool allow_draw_offers = false;

  bool played_by_computer(Side side) const { return player_type[side] == PlayerType::kComputer; }
  bool both_computer() const {
    return played_by_computer(Side::White) && played_by_computer(Side::Black);
  }
};

}  // namespace gp
