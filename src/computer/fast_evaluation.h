// The evaluation on bitboards, with the same value as the plain one in every position: the
// distance sums come from a per-square table, the open lines from the puck to the goal row are
// precomputed masks tested against the occupied squares, and the mobilities are counted
// without building move lists.
#pragma once

#include <array>
#include <cstdint>

#include "rules/bitboard.h"
#include "rules/bitboard_moves.h"

namespace gp {

class FastEvaluation {
 public:
  static constexpr int kOpenLineBonus = 500;  // for each open line from the puck to the goal row

  explicit FastEvaluation(const BoardGeometry& geometry);

  const BitboardMoves& moves() const { return moves_; }

  // The score of `side` given its move count: as side_score_at.
  GP_ALWAYS_INLINE int side_score(const BitPosition& b, Side side, int mobility) const {
    const int puck = b.puck_square;
    const int puck_row = row_of(puck);
    const Side opp = opponent(side);
    if (puck_row == geometry().goal_row[side]) return kWinScore;
    if (puck_row == geometry().goal_row[opp]) return -kWinScore;
    if (mobility < 1) return -kWinScore;
    return mobility + kConstantTerms - distances(b, side) + open_lines(b, side);
  }

  // The value of a leaf for `side_to_move`, as evaluate_leaf with both sides' move counts: a
  // goal decides it outright, then a side without moves (the side to move first); otherwise
  // the difference of the two scores. A count is made only when the value needs it.
  GP_ALWAYS_INLINE int leaf_value(const BitPosition& b, Side side_to_move) const {
    const Side side = side_to_move;
    const Side opp = opponent(side);
    const int puck_row = row_of(b.puck_square);
    if (puck_row == geometry().goal_row[side]) return kWinScore;
    if (puck_row == geometry().goal_row[opp]) return -kWinScore;
    const int mine = moves_.count_moves(b, side);
    if (mine < 1) return -kWinScore;
    const int theirs = moves_.count_moves(b, opp);
    if (theirs < 1) return kWinScore;
    return (mine - distances(b, side) + open_lines(b, side)) -
           (theirs - distances(b, opp) + open_lines(b, opp));
  }

  // Bounds on leaf_value without counting moves: the distances and open lines exactly, the
  // difference of the two move counts between 1 - kMaxMoves and kMaxMoves - 1. False when a
  // goal stands on the board or a side may have no move: the exact value is needed then.
  GP_ALWAYS_INLINE bool leaf_bounds(const BitPosition& b, Side side_to_move, int& lower,
                                    int& upper) const {
    if (goal_scored(b)) return false;
    const Side opp = opponent(side_to_move);
    if (!surely_mobile(b, side_to_move) || !surely_mobile(b, opp)) return false;
    const int rest = (open_lines(b, side_to_move) - distances(b, side_to_move)) -
                     (open_lines(b, opp) - distances(b, opp));
    lower = rest - (kMaxMoves - 1);
    upper = rest + (kMaxMoves - 1);
    return true;
  }

  // Whether `side` surely has a move: an attacker or defender next to an empty square, or a
  // goalie with an empty square on its row (false may still mean it has one).
  GP_ALWAYS_INLINE bool surely_mobile(const BitPosition& b, Side side) const {
    const Bitboard empty = moves_.empty_squares(b);
    const AttackTables& attacks = moves_.attacks();
    for (Bitboard s = b.by_kind[side][kAttacker] | b.by_kind[side][kDefender]; s; s &= s - 1)
      if (attacks.king(lowest_square(s)) & empty) return true;
    for (Bitboard g = b.by_kind[side][kGoalie]; g; g &= g - 1)
      if (geometry().row_mask[row_of(lowest_square(g))] & empty) return true;
    return false;
  }

  // The distances of `pieces` from the puck's start square plus those from `puck`.
  GP_ALWAYS_INLINE int distances(Bitboard pieces, int puck) const {
    const auto& row = distance_sum_[puck];
    int sum = 0;
    for (; pieces; pieces &= pieces - 1) sum += row[lowest_square(pieces)];
    return sum;
  }
  int distance(int puck, int square) const { return distance_sum_[puck][square]; }

  // The part of `pieces`' distances that depends on the puck, for every puck square at once:
  // byte r - 1 of `rows` holds the sum over the pieces of |r - row| and byte c - 1 of `cols`
  // that of |c - col| (a side's eight pieces at most 7 apart: no byte overflows). With the
  // part from the start square, which does not move, a sum for any puck square is two bytes.
  struct DistanceSpread {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
  };
  GP_ALWAYS_INLINE static DistanceSpread distance_spread(Bitboard pieces) {
    DistanceSpread spread;
    for (; pieces; pieces &= pieces - 1) {
      const int square = lowest_square(pieces);
      spread.rows += kSpreadFrom[square >> 3];
      spread.cols += kSpreadFrom[square & 7];
    }
    return spread;
  }
  static int spread_at(const DistanceSpread& spread, int puck) {
    return static_cast<int>((spread.rows >> ((puck >> 3) * 8)) & 0xFF) +
           static_cast<int>((spread.cols >> ((puck & 7) * 8)) & 0xFF);
  }

  // 500 for every open line from `puck` to the side's goal row.
  GP_ALWAYS_INLINE int open_lines(Bitboard occupied, Side side, int puck) const {
    // All three slots, without a branch: a slot beyond the count is worth nothing.
    const Lines& lines = lines_[side][puck];
    return (lines.bonus[0] & -static_cast<int>((lines.path[0] & occupied) == 0)) +
           (lines.bonus[1] & -static_cast<int>((lines.path[1] & occupied) == 0)) +
           (lines.bonus[2] & -static_cast<int>((lines.path[2] & occupied) == 0));
  }

  // The side's lines from `puck` to its goal row in one pass: their bonus (as open_lines), the
  // squares of the open ones (filling one closes it) and the pieces that stand alone on one
  // (moving one away may open it; a line with two pieces or more on it stays closed whatever
  // one move does).
  // Also the squares of all its lines; the lines from one puck square run in different
  // directions, so no two of them share a square.
  struct LineState {
    int bonus = 0;
    Bitboard open_squares = 0;
    Bitboard lone_blockers = 0;
    Bitboard paths = 0;
  };
  GP_ALWAYS_INLINE LineState line_state(Bitboard occupied, Side side, int puck) const {
    const Lines& lines = lines_[side][puck];
    LineState state;
    for (int k = 0; k < lines.count; ++k) {
      state.paths |= lines.path[k];
      const Bitboard on_line = lines.path[k] & occupied;
      if (on_line == 0) {
        state.bonus += kOpenLineBonus;
        state.open_squares |= lines.path[k];
      } else if ((on_line & (on_line - 1)) == 0) {
        state.lone_blockers |= on_line;
      }
    }
    return state;
  }

  const BoardGeometry& geometry() const { return moves_.geometry(); }

  // Whether the puck stands on either goal row: a line below the root ends there.
  bool goal_scored(const BitPosition& b) const { return goal_scored_at(b.puck_square); }
  bool goal_scored_at(int puck_square) const {
    const int puck_row = row_of(puck_square);
    return puck_row == geometry().goal_row[Side::White] ||
           puck_row == geometry().goal_row[Side::Black];
  }

 private:
  static constexpr int kConstantTerms = 56 + 1000;
  // [i]: byte j holds |j - i|, for a piece in row or column i + 1.
  static constexpr std::array<std::uint64_t, 8> kSpreadFrom = [] {
    std::array<std::uint64_t, 8> spread{};
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        spread[static_cast<std::size_t>(i)] |= static_cast<std::uint64_t>(j > i ? j - i : i - j)
                                               << (8 * j);
    return spread;
  }();

  int distances(const BitPosition& b, Side side) const {
    return distances(b.side_pieces(side), b.puck_square);
  }
  int open_lines(const BitPosition& b, Side side) const {
    return open_lines(b.occupied, side, b.puck_square);
  }

  // The lines from a puck square to the side's goal row: its column and the 45-degree
  // diagonals whose end square is on the board; each path excludes the puck's square and
  // includes the end square.
  struct Lines {
    int count = 0;
    std::array<Bitboard, 3> path{};
    std::array<int, 3> bonus{};  // kOpenLineBonus for each of the first `count` paths
  };

  BitboardMoves moves_;
  // [puck square][piece square]: |row - start_row| + |col - start_col| + the distance between
  // the two squares.
  std::array<std::array<std::uint8_t, kBoardSquares + 1>, kBoardSquares + 1> distance_sum_{};
  BySide<std::array<Lines, kBoardSquares + 1>> lines_{};
};

}  // namespace gp
