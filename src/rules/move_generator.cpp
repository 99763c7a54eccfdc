#include "rules/move_generator.h"

#include <algorithm>
#include <utility>

#include "rules/bitboard_moves.h"
#include "rules/position_rules.h"

namespace gp {

void MoveGenerator::shuffle_order(PermutationBuffer& perm, int n) {
  n = std::clamp(n, 0, kPermutationSize - 1);
  for (int i = 1; i <= n; ++i) perm[i] = i;
  for (int i = 1; i <= n; ++i) {
    const int a = random_.random_int(n);
    const int b = random_.random_int(n);
    std::swap(perm[a], perm[b]);
  }
}

void MoveGenerator::add_move(MoveList& list, int fr, int fc, int tr, int tc, int pr, int pc) const {
  // Beyond MAX_MOVES every further move overwrites the last slot.
  list.count = std::min(list.count + 1, MAX_MOVES);
  list.move[list.count] = Move{1,
                               static_cast<std::int16_t>(fr),
                               static_cast<std::int16_t>(fc),
                               static_cast<std::int16_t>(tr),
                               static_cast<std::int16_t>(tc),
                               static_cast<std::int16_t>(pr),
                               static_cast<std::int16_t>(pc)};
}

void MoveGenerator::add_shots(PlyStack& plies, int ply, int side, int fr, int fc, int tr, int tc) {
  shuffle_order(puck_row_order_, setup_.board_rows);
  shuffle_order(puck_col_order_, setup_.board_cols);
  const PositionRules legal(setup_, plies.board(ply));
  for (int i = 1; i <= setup_.board_rows; ++i) {
    const int ur = puck_row_order_[i];
    for (int j = 1; j <= setup_.board_cols; ++j) {
      const int uc = puck_col_order_[j];
      if (legal.is_legal_move(side, fr, fc, tr, tc, ur, uc))
        add_move(plies.moves(ply), fr, fc, tr, tc, ur, uc);
    }
  }
}

int MoveGenerator::generate(PlyStack& plies, int ply, int side) {
  return generate_moves_bitboard(*this, plies, ply, side);
}

int MoveGenerator::generate_plain(PlyStack& plies, int ply, int side) {
  const Position& board = plies.board(ply);
  const int puck_row = board.cell[0][3];
  const int puck_col = board.cell[0][4];
  MoveList& list = plies.moves(ply);
  list.count = 0;
  const PositionRules legal(setup_, board);

  const PieceList& pieces = plies.pieces(ply, side);
  shuffle_order(piece_order_, pieces.count);
  for (int i = 1; i <= pieces.count; ++i) {
    const PieceSquare from = pieces.entry[piece_order_[i]];
    shuffle_order(row_order_, setup_.board_rows);
    shuffle_order(col_order_, setup_.board_cols);
    for (int a = 1; a <= setup_.board_rows; ++a) {
      const int tr = row_order_[a];
      for (int b = 1; b <= setup_.board_cols; ++b) {
        const int tc = col_order_[b];
        if (tr == puck_row && tc == puck_col && is_adjacent(from.row, from.col, tr, tc))
          add_shots(plies, ply, side, from.row, from.col, tr, tc);
        if (legal.is_legal_move(side, from.row, from.col, tr, tc, 0, 0))
          add_move(list, from.row, from.col, tr, tc, 0, 0);
      }
    }
  }
  return list.count;
}

}  // namespace gp
