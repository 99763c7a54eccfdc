// Write access to the rules' ply stack, for tests that damage a position or a piece list on
// purpose, or set up a ply by hand.
#pragma once

#include "rules/rules.h"

namespace gp {

struct RulesTestAccess {
  static Position& ply_board(Rules& rules, int ply) { return rules.ply_board_[ply]; }
  static Side& ply_side(Rules& rules, int ply) { return rules.ply_side_[ply]; }
  static BySide<PieceList>& piece_lists(Rules& rules, int ply) { return rules.piece_list_[ply]; }
  static PieceList& piece_list(Rules& rules, int ply, Side side) {
    return rules.piece_list_[ply][side];
  }
  static MoveList& move_list(Rules& rules, int ply) { return rules.move_list_[ply]; }
};

}  // namespace gp
