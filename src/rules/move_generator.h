// The move generator: the legal moves of one side at one ply of a ply stack, in a freshly
// shuffled order. The visiting orders are drawn from the game's random numbers, so the same
// random state gives the same list in the same order.
#pragma once

#include <array>

#include "rules/game_setup.h"
#include "rules/ply_stack.h"
#include "rules/random.h"

namespace gp {

constexpr int kPermutationSize = 101;  // indices 0..100; the generator uses 1..board size
using PermutationBuffer = std::array<int, kPermutationSize>;

class MoveGenerator {
 public:
  MoveGenerator(const GameSetup& setup, Random& random) : setup_(setup), random_(random) {}

  // perm[i] = i for 1..n, then n random swaps (a swap of an entry with itself counts).
  void shuffle_order(PermutationBuffer& perm, int n);

  // Fills plies.moves(ply) with the legal moves of side on plies.board(ply) and returns the
  // count (at most kMaxMoves). The ply's piece lists must match its board (copy_position or a
  // parent's move). The side need not be the ply's side to move: a leaf's evaluation counts the
  // mobility of the side not to move too.
  int generate(PlyStack& plies, int ply, Side side);
  // The plain generator that puts every square to the legality test; the reference for the
  // faster one, which gives the same list from the same random draws.
  int generate_plain(PlyStack& plies, int ply, Side side);

 private:
  // The bitboard generator fills the move list in the plain generator's visiting orders.
  friend int generate_moves_bitboard(MoveGenerator& generator, PlyStack& plies, int ply, Side side);

  static void add_move(MoveList& list, const Move& move);
  void add_shots(PlyStack& plies, int ply, Side side, Square from, Square to);

  const GameSetup& setup_;
  Random& random_;
  // The visiting orders.
  PermutationBuffer piece_order_{};
  PermutationBuffer row_order_{};
  PermutationBuffer col_order_{};
  PermutationBuffer puck_row_order_{};
  PermutationBuffer puck_col_order_{};
};

}  // namespace gp
