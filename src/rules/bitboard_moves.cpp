#include "rules/bitboard_moves.h"

#include <cstdlib>

#include "rules/move_generator.h"
#include "rules/position_rules.h"

namespace gp {

namespace {

void add_move(MoveList& list, int from, int to, int puck_row, int puck_col) {
  // Beyond kMaxMoves every further move overwrites the last slot.
  list.count = std::min(list.count + 1, kMaxMoves);
  list.move[list.count] = Move{1,
                               static_cast<std::int16_t>(row_of(from)),
                               static_cast<std::int16_t>(col_of(from)),
                               static_cast<std::int16_t>(row_of(to)),
                               static_cast<std::int16_t>(col_of(to)),
                               static_cast<std::int16_t>(puck_row),
                               static_cast<std::int16_t>(puck_col)};
}

// The walk of the plain generator over a set of squares: rows in `row_order`, and within a row
// the columns in `col_order`, visiting only the squares of `squares`.
template <typename Visit>
void walk_in_order(Bitboard squares, const BoardGeometry& g, const PermutationBuffer& row_order,
                   const PermutationBuffer& col_order, Visit&& visit) {
  for (int a = 1; a <= g.rows && squares; ++a) {
    const int row = row_order[a];
    if ((squares & g.row_mask[row]) == 0) continue;
    for (int b = 1; b <= g.cols; ++b) {
      const int sq = square_of(row, col_order[b]);
      if (has_square(squares, sq)) {
        visit(sq);
        squares &= ~bit_of(sq);
      }
    }
  }
}

}  // namespace

int generate_moves_bitboard(MoveGenerator& generator, PlyStack& plies, int ply, Side side) {
  const GameSetup& setup = generator.setup_;
  const BoardGeometry geometry =
      make_geometry(setup.board_rows, setup.board_cols, setup.backward_shots_ok);
  const BitboardMoves moves(geometry);
  const Position& board = plies.board(ply);
  const BitPosition bits = bit_position(board, geometry);
  // The plain generator looks for the puck where the header says it is.
  const auto [header_puck_row, header_puck_col] = board.puck_square();
  const bool puck_on_board = on_board(setup, header_puck_row, header_puck_col);
  const int puck = puck_on_board ? square_of(header_puck_row, header_puck_col) : kNoSquare;
  MoveList& list = plies.moves(ply);
  list.count = 0;

  const PieceList& pieces = plies.pieces(ply, side);
  generator.shuffle_order(generator.piece_order_, pieces.count);
  for (int i = 1; i <= pieces.count; ++i) {
    const Square entry = pieces.entry[generator.piece_order_[i]];
    generator.shuffle_order(generator.row_order_, geometry.rows);
    generator.shuffle_order(generator.col_order_, geometry.cols);
    if (!on_board(setup, entry.row, entry.col)) continue;  // a damaged list: nothing to move
    const int from = square_of(entry.row, entry.col);
    const int code = board.cell[entry.row][entry.col];
    const int kind = owns(side, code) ? std::abs(code) : 0;
    // The plain walk shuffles the shot orders when it reaches the puck square next to the
    // piece, whatever the piece; no other draw lies between, so doing it here keeps the
    // sequence of draws.
    const bool next_to_puck =
        puck != kNoSquare && is_adjacent(entry.row, entry.col, header_puck_row, header_puck_col);
    Bitboard shots = 0;
    if (next_to_puck) {
      generator.shuffle_order(generator.puck_row_order_, geometry.rows);
      generator.shuffle_order(generator.puck_col_order_, geometry.cols);
      if (kind != 0 && has_square(bits.puck, puck)) shots = moves.shots(bits, side, kind, from);
    }
    const Bitboard targets = kind != 0 ? moves.targets(bits, kind, from) : 0;
    const Bitboard walked = targets | (shots ? bit_of(puck) : 0);
    walk_in_order(walked, geometry, generator.row_order_, generator.col_order_, [&](int to) {
      if (to == puck) {
        walk_in_order(shots, geometry, generator.puck_row_order_, generator.puck_col_order_,
                      [&](int dest) { add_move(list, from, to, row_of(dest), col_of(dest)); });
      }
      if (has_square(targets, to)) add_move(list, from, to, 0, 0);
    });
  }
  return list.count;
}

}  // namespace gp
