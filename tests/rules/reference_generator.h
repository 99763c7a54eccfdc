// An independent move generator for tests: it walks rays from every piece instead of putting
// every square to the legality test, so the two can check each other.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "rules/rules.h"

namespace gp::test {

using MoveKey = std::tuple<int, int, int, int, int, int>;

inline MoveKey key_of(const Move& m) {
  return {m.from_row, m.from_col, m.to_row, m.to_col, m.puck_row, m.puck_col};
}

// Walks rays from every piece: the rules written a second, different way.
class ReferenceGenerator {
 public:
  ReferenceGenerator(const GameSetup& s, const Position& b, Side side)
      : s_(s), b_(b), side_(side) {}

  std::vector<MoveKey> moves() {
    for (int r = 1; r <= s_.board_rows; ++r)
      for (int c = 1; c <= s_.board_cols; ++c)
        if (owns(side_, b_.cell[r][c])) piece_moves(r, c, std::abs(b_.cell[r][c]));
    std::sort(out_.begin(), out_.end());
    return out_;
  }

 private:
  bool on(int r, int c) const {
    return r >= 1 && r <= s_.board_rows && c >= 1 && c <= s_.board_cols;
  }
  int forward() const { return side_ == Side::White ? 1 : -1; }

  void piece_moves(int fr, int fc, int kind) {
    if (kind == kGoalie) {
      for (int c = 1; c <= s_.board_cols; ++c)
        if (c != fc && b_.cell[fr][c] == kEmpty) out_.emplace_back(fr, fc, fr, c, 0, 0);
      return;
    }
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (dr != 0 || dc != 0) slide(fr, fc, dr, dc, kind);
  }

  void slide(int fr, int fc, int dr, int dc, int kind) {
    for (int step = 1;; ++step) {
      const int r = fr + dr * step, c = fc + dc * step;
      if (!on(r, c)) return;
      if (b_.cell[r][c] == kPuck && step == 1) shots(fr, fc, r, c, kind);
      if (b_.cell[r][c] != kEmpty) return;
      out_.emplace_back(fr, fc, r, c, 0, 0);
    }
  }

  void shots(int fr, int fc, int tr, int tc, int kind) {
    std::vector<std::pair<int, int>> dirs;
    if (kind == kDefender) {
      dirs = {{forward(), 1}, {forward(), -1}};
    } else {
      dirs = {{forward(), 0}, {0, 1}, {0, -1}};
      if (s_.backward_shots_ok) dirs.emplace_back(-forward(), 0);
    }
    for (auto [dr, dc] : dirs) {
      for (int step = 1;; ++step) {
        const int r = tr + dr * step, c = tc + dc * step;
        if (!on(r, c)) break;
        if (b_.cell[r][c] != kEmpty && !(r == fr && c == fc)) break;
        out_.emplace_back(fr, fc, tr, tc, r, c);
      }
    }
  }

  const GameSetup& s_;
  const Position& b_;
  Side side_;
  std::vector<MoveKey> out_;
};

// Plays a reference move on a copy of the position.
inline Position apply_reference_move(const Position& b, const MoveKey& m) {
  Position next = b;
  const auto [fr, fc, tr, tc, pr, pc] = m;
  next.cell[tr][tc] = next.cell[fr][fc];
  next.cell[fr][fc] = kEmpty;
  if (pr != 0) {
    next.cell[pr][pc] = kPuck;
    next.set_puck_square({pr, pc});
  }
  return next;
}

// Perft with the reference generator: a side without moves ends its line, a goal does not.
// The count of a list is not capped here, as the move list's is at kMaxMoves.
inline std::uint64_t reference_perft(const GameSetup& s, const Position& b, Side side, int depth) {
  const auto moves = ReferenceGenerator(s, b, side).moves();
  if (depth <= 1) return moves.size();
  std::uint64_t total = 0;
  for (const MoveKey& m : moves)
    total += reference_perft(s, apply_reference_move(b, m), opponent(side), depth - 1);
  return total;
}

}  // namespace gp::test
