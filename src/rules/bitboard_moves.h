// Moves from bitboards: the squares a piece may move to, the destinations of a shot, a side's
// move count without building a list, and the move generator of the rules built on them.
//
// The generator gives exactly the list of the plain one (MoveGenerator::generate_plain): the same
// moves in the same order for the same state of the random source, drawing from it the same
// numbers, and the same overflow rule at kMaxMoves. It walks the shuffled target rows and
// columns over a piece's target bitboard, and the shuffled shot rows and columns over its shot
// bitboard, instead of putting every square to the legality test.
#pragma once

#include <algorithm>

#include "rules/bitboard.h"

namespace gp {

class MoveGenerator;
class PlyStack;

class BitboardMoves {
 public:
  explicit BitboardMoves(const BoardGeometry& geometry)
      : geometry_(geometry), attacks_(AttackTables::instance()) {}

  const BoardGeometry& geometry() const { return geometry_; }
  const AttackTables& attacks() const { return attacks_; }

  GP_ALWAYS_INLINE Bitboard empty_squares(const BitPosition& b) const {
    return geometry_.board & ~b.occupied;
  }

  // Where a piece of `kind` on `square` may move, the step onto the puck left out: a goalie
  // to any empty square of its row (it jumps), an attacker or defender like a queen to an
  // empty square with every square passed empty.
  GP_ALWAYS_INLINE Bitboard targets(const BitPosition& b, int kind, int square) const {
    const Bitboard empty = empty_squares(b);
    if (kind == kGoalie) return geometry_.row_mask[row_of(square)] & empty;
    return attacks_.queen(square, b.occupied | geometry_.off_board) & empty;
  }

  // The puck destinations of an attacker or defender of `side` on `from` that steps onto the
  // puck: straight or diagonal lines from the puck's square with `from` vacated, limited to
  // the directions the shooter may use. Nothing for a goalie or a piece not next to the puck.
  GP_ALWAYS_INLINE Bitboard shots(const BitPosition& b, Side side, int kind, int from) const {
    const int puck = b.puck_square;
    if (puck == kNoSquare || !has_square(attacks_.king(puck), from)) return 0;
    if (kind != kAttacker && kind != kDefender) return 0;
    const Bitboard vacated = b.occupied & ~bit_of(from);
    const Bitboard blockers = vacated | geometry_.off_board;
    const Bitboard open = geometry_.board & ~vacated;
    const int row = row_of(puck);
    if (kind == kAttacker)
      return attacks_.rook(puck, blockers) & open & geometry_.attacker_shot_rows[side][row];
    return attacks_.bishop(puck, blockers) & open & geometry_.defender_shot_rows[side][row];
  }

  // The number of legal moves of `side`, capped at kMaxMoves as the generator's count is.
  GP_ALWAYS_INLINE int count_moves(const BitPosition& b, Side side) const {
    const Bitboard empty = empty_squares(b);
    const Bitboard blockers = b.occupied | geometry_.off_board;
    int count = 0;
    for (Bitboard sliders = b.by_kind[side][kAttacker] | b.by_kind[side][kDefender]; sliders;
         sliders &= sliders - 1)
      count += bit_count(attacks_.queen(lowest_square(sliders), blockers) & empty);
    for (Bitboard goalies = b.by_kind[side][kGoalie]; goalies; goalies &= goalies - 1)
      count += bit_count(geometry_.row_mask[row_of(lowest_square(goalies))] & empty);
    if (b.puck_square != kNoSquare)
      count += shot_count(side, b.puck_square, b.occupied, b.by_kind[side][kAttacker],
                          b.by_kind[side][kDefender]);
    return std::min(count, kMaxMoves);
  }

  // The number of shots of `side`'s attackers and defenders next to the puck on `puck`, with
  // `occupied` the squares that do not hold 0.
  GP_ALWAYS_INLINE int shot_count(Side side, int puck, Bitboard occupied, Bitboard attackers,
                                  Bitboard defenders) const {
    const Bitboard next_to_puck = attacks_.king(puck);
    const Bitboard empty = geometry_.board & ~occupied;
    const int row = row_of(puck);
    int count = 0;
    for (Bitboard a = attackers & next_to_puck; a; a &= a - 1) {
      const Bitboard from = a & (~a + 1);
      count += bit_count(attacks_.rook(puck, (occupied & ~from) | geometry_.off_board) &
                         (empty | from) & geometry_.attacker_shot_rows[side][row]);
    }
    for (Bitboard d = defenders & next_to_puck; d; d &= d - 1) {
      const Bitboard from = d & (~d + 1);
      count += bit_count(attacks_.bishop(puck, (occupied & ~from) | geometry_.off_board) &
                         (empty | from) & geometry_.defender_shot_rows[side][row]);
    }
    return count;
  }

 private:
  BoardGeometry geometry_;
  const AttackTables& attacks_;
};

// MoveGenerator::generate by bitboards: fills plies.moves(ply) for side and returns the count,
// exactly as the plain generator would from the same random state.
int generate_moves_bitboard(MoveGenerator& generator, PlyStack& plies, int ply, Side side);

}  // namespace gp
