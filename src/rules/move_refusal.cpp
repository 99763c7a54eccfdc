/*
 * Finds the first part of a move that is wrong by checking ever more of it: the piece, then its
 * destination, then the whole move. Each check runs the one before it and passes its refusal on,
 * so the earliest mistake is the one reported. The ply is only read.
 */
#include "rules/move_refusal.h"

namespace gp {

namespace {

// Does not test the range: the caller must have checked that the square is on the board.
bool is_puck_square(const Position& board, Square square) {
  return board.cell[square.row][square.col] == kPuck;
}

// Some puck destination on the board makes the step onto the puck legal.
bool any_shot(const Rules& rules, int ply, Side side, Square from, Square to) {
  // Tries destinations until one is legal. A piece too far from the puck fails them all, so it is
  // reported as having no shot.
  const GameSetup& setup = rules.setup();
  for (int pr = 1; pr <= setup.board_rows; ++pr) {
    for (int pc = 1; pc <= setup.board_cols; ++pc) {
      if (rules.board_rules(ply).is_legal_move(side, Move::between(from, to, {pr, pc})))
        return true;
    }
  }
  return false;
}

}  // namespace

MoveRefusal piece_refusal(const Rules& rules, int ply, Side side, Square from) {
  // This comes before the cell is read, which keeps the indices within the board.
  if (!on_board(rules.setup(), from.row, from.col)) return MoveRefusal::kEmptySquare;
  const int code = rules.plies().board(ply).cell[from.row][from.col];
  if (code == kEmpty || code == kBlocked) return MoveRefusal::kEmptySquare;
  return owns(side, code) ? MoveRefusal::kNone : MoveRefusal::kNotYourPiece;
}

MoveRefusal destination_refusal(const Rules& rules, int ply, Side side, Square from, Square to) {
  if (const MoveRefusal piece = piece_refusal(rules, ply, side, from); piece != MoveRefusal::kNone)
    return piece;
  if (!on_board(rules.setup(), to.row, to.col)) return MoveRefusal::kCannotReach;
  // The puck's square is handled apart from other squares so that the player hears about the shot,
  // not about reach.
  if (is_puck_square(rules.plies().board(ply), to))
    return any_shot(rules, ply, side, from, to) ? MoveRefusal::kNone : MoveRefusal::kNoShot;
  return rules.board_rules(ply).is_legal_move(side, Move::between(from, to))
             ? MoveRefusal::kNone
             : MoveRefusal::kCannotReach;
}

MoveRefusal move_refusal(const Rules& rules, int ply, Side side, const Move& move) {
  const MoveRefusal first = destination_refusal(rules, ply, side, move.from(), move.to());
  if (first != MoveRefusal::kNone) return first;
  if (rules.board_rules(ply).is_legal_move(side, move)) return MoveRefusal::kNone;
  // Piece and destination have passed by now, which leaves the puck's destination to blame.
  return MoveRefusal::kPuckCannotGo;
}

// The texts are literals, so the returned view stays valid.
std::string_view refusal_text(MoveRefusal refusal) {
  switch (refusal) {
    case MoveRefusal::kNone:
      return "";
    case MoveRefusal::kEmptySquare:
      return "THAT SQUARE IS EMPTY";
    case MoveRefusal::kNotYourPiece:
      return "NOT YOUR PIECE";
    case MoveRefusal::kCannotReach:
      return "THAT PIECE CANNOT REACH THAT SQUARE";
    case MoveRefusal::kNoShot:
      return "NO SHOT IS POSSIBLE FROM THERE";
    case MoveRefusal::kPuckCannotGo:
      return "THE PUCK CANNOT GO THERE";
  }
  return "";
}

}  // namespace gp
