#include "rules/move_refusal.h"

namespace gp {

namespace {

bool is_puck_square(const Position& board, int row, int col) {
  return board.cell[row][col] == kPuck;
}

// Some puck destination on the board makes the step onto the puck legal.
bool any_shot(const Rules& rules, int ply, int side, int fr, int fc, int tr, int tc) {
  const GameSetup& setup = rules.setup();
  for (int pr = 1; pr <= setup.board_rows; ++pr) {
    for (int pc = 1; pc <= setup.board_cols; ++pc) {
      if (rules.board_rules(ply).is_legal_move(side, fr, fc, tr, tc, pr, pc)) return true;
    }
  }
  return false;
}

}  // namespace

MoveRefusal piece_refusal(const Rules& rules, int ply, int side, int fr, int fc) {
  if (!on_board(rules.setup(), fr, fc)) return MoveRefusal::kEmptySquare;
  const int code = rules.plies().board(ply).cell[fr][fc];
  if (code == kEmpty || code == kBlocked) return MoveRefusal::kEmptySquare;
  return owns(side, code) ? MoveRefusal::kNone : MoveRefusal::kNotYourPiece;
}

MoveRefusal destination_refusal(const Rules& rules, int ply, int side, int fr, int fc, int tr,
                                int tc) {
  if (const MoveRefusal piece = piece_refusal(rules, ply, side, fr, fc);
      piece != MoveRefusal::kNone)
    return piece;
  if (!on_board(rules.setup(), tr, tc)) return MoveRefusal::kCannotReach;
  if (is_puck_square(rules.plies().board(ply), tr, tc))
    return any_shot(rules, ply, side, fr, fc, tr, tc) ? MoveRefusal::kNone : MoveRefusal::kNoShot;
  return rules.board_rules(ply).is_legal_move(side, fr, fc, tr, tc, 0, 0)
             ? MoveRefusal::kNone
             : MoveRefusal::kCannotReach;
}

MoveRefusal move_refusal(const Rules& rules, int ply, int side, int fr, int fc, int tr, int tc,
                         int pr, int pc) {
  const MoveRefusal first = destination_refusal(rules, ply, side, fr, fc, tr, tc);
  if (first != MoveRefusal::kNone) return first;
  if (rules.board_rules(ply).is_legal_move(side, fr, fc, tr, tc, pr, pc)) return MoveRefusal::kNone;
  return MoveRefusal::kPuckCannotGo;
}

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
