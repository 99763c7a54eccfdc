/*
 * Builds a side's move list in random order, either through the bitboard generator or by testing
 * every square. Both must draw the same random numbers in the same order: pieces first, then rows
 * and columns for each piece, then the puck's rows and columns at a possible shot. An added,
 * dropped or moved draw changes every later order.
 */
#include "rules/move_generator.h"

#include <algorithm>
#include <utility>

#include "rules/bitboard_moves.h"
#include "rules/position_rules.h"

namespace gp {

void MoveGenerator::shuffle_order(PermutationBuffer& perm, int n) {
  // Zero or less draws nothing; the upper limit keeps the indices inside the buffer.
  n = std::clamp(n, 0, kPermutationSize - 1);
  for (int i = 1; i <= n; ++i) perm[i] = i;
  for (int i = 1; i <= n; ++i) {
    const int a = random_.random_int(n);
    const int b = random_.random_int(n);
    std::swap(perm[a], perm[b]);
  }
}

void MoveGenerator::add_move(MoveList& list, const Move& move) {
  // Beyond kMaxMoves every further move overwrites the last slot.
  list.count = std::min(list.count + 1, kMaxMoves);
  list.move[list.count] = move;
}

// Both orders are drawn before any test, even if no shot proves legal. They have buffers of their
// own because the caller is still walking row_order_ and col_order_.
void MoveGenerator::add_shots(PlyStack& plies, int ply, Side side, Square from, Square to) {
  shuffle_order(puck_row_order_, setup_.board_rows);
  shuffle_order(puck_col_order_, setup_.board_cols);
  const PositionRules legal(setup_, plies.board(ply));
  for (int i = 1; i <= setup_.board_rows; ++i) {
    const int ur = puck_row_order_[i];
    for (int j = 1; j <= setup_.board_cols; ++j) {
      const Move shot = Move::between(from, to, {ur, puck_col_order_[j]});
      if (legal.is_legal_move(side, shot)) add_move(plies.moves(ply), shot);
    }
  }
}

int MoveGenerator::generate(PlyStack& plies, int ply, Side side) {
  return generate_moves_bitboard(*this, plies, ply, side);
}

int MoveGenerator::generate_plain(PlyStack& plies, int ply, Side side) {
  const Square puck = plies.board(ply).puck_square();
  MoveList& list = plies.moves(ply);
  list.count = 0;
  const PositionRules legal(setup_, plies.board(ply));

  const PieceList& pieces = plies.pieces(ply, side);
  shuffle_order(piece_order_, pieces.count);
  for (int i = 1; i <= pieces.count; ++i) {
    const Square from = pieces.entry[piece_order_[i]];
    shuffle_order(row_order_, setup_.board_rows);
    shuffle_order(col_order_, setup_.board_cols);
    for (int a = 1; a <= setup_.board_rows; ++a) {
      for (int b = 1; b <= setup_.board_cols; ++b) {
        const Square to{row_order_[a], col_order_[b]};
        // The piece's kind is not looked at, so a goalie beside the puck costs these draws too.
        if (to == puck && is_adjacent(from.row, from.col, to.row, to.col))
          add_shots(plies, ply, side, from, to);
        const Move step = Move::between(from, to);
        if (legal.is_legal_move(side, step)) add_move(list, step);
      }
    }
  }
  return list.count;
}

}  // namespace gp
