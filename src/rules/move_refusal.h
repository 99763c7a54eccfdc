// Why a move typed by a player is refused, for the assisted mode's explanation: the legality
// test only says no, this says which part of the move is wrong. Each check works on a ply of
// the rules' stack prepared for the side (load_position and copy_position).
#pragma once

#include <string_view>

#include "rules/rules.h"

namespace gp {

enum class MoveRefusal {
  kNone,          // the move (or the part given so far) is acceptable
  kEmptySquare,   // the first square holds no piece
  kNotYourPiece,  // it holds the opponent's piece or the puck
  kCannotReach,   // the piece cannot get there: blocked, or not on one of its lines
  kNoShot,        // the destination is the puck, but no shot is possible from there
  kPuckCannotGo,  // a shot is possible, but not to the puck's destination given
};

// The first square alone: the side's own piece, or why not.
MoveRefusal piece_refusal(const Rules& rules, int ply, Side side, Square from);
// The piece and its destination, before any puck destination is asked: a step onto the puck
// is refused here already when no puck destination at all makes it legal.
MoveRefusal destination_refusal(const Rules& rules, int ply, Side side, Square from, Square to);
// The whole move; kNone exactly when is_legal_move accepts it.
MoveRefusal move_refusal(const Rules& rules, int ply, Side side, const Move& move);

// The explanation a player reads, e.g. "NOT YOUR PIECE"; empty for kNone.
std::string_view refusal_text(MoveRefusal refusal);

}  // namespace gp
