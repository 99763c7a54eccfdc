// The last searched ply: a node whose children are all leaves. Its children differ from it by
// one move, so their leaf values are worked out from what the node itself has counted: each
// piece's slide targets and moves, the shots, the distance sums. A piece's count changes only
// when a square the move empties or fills lies among its targets or first blockers; only
// those pieces, the goalies and (when the move touches a shot's line or a square next to the
// puck) the shots are counted again. The values are exactly those of
// FastEvaluation::leaf_value on the child position.
//
// Everything here is inline, so that the search compiles it into its own code.
#pragma once

#include <algorithm>
#include <array>

#include "computer/fast_evaluation.h"
#include "computer/fast_search_worker.h"
#include "rules/bitboard.h"

namespace gp {

class FrontierNode {
 public:
  // The node `b` with `side` to move. The position must hold at most kMaxPieces attackers and
  // defenders a side.
  GP_ALWAYS_INLINE FrontierNode(const FastEvaluation& evaluation, const BitPosition& b, Side side);

  // The leaf value, for the opponent to move, of the position after `move` (a legal move of
  // the node's side).
  GP_ALWAYS_INLINE int leaf_value_after(const SearchMove& move) const;

  // Bounds on the value, for this node's side, of the move's child, without counting moves:
  // the distances and open lines are exact and the difference of the two move counts lies
  // between 1 - MAX_MOVES and MAX_MOVES - 1 as long as both sides surely have a move. False
  // when that is not sure, or when the move scores a goal: the exact value is needed then.
  GP_ALWAYS_INLINE bool value_bounds_after(const SearchMove& move, int& lower, int& upper) const;

  // The node's legal moves (the same set as list_moves gives). With `touching_only`, only the
  // shots and the moves that can open one of the side's lines from the puck to its goal row
  // (a lone piece on it moving away) or close one of the opponent's (a piece going onto it):
  // the others are the quiet moves.
  GP_ALWAYS_INLINE void list_moves(SearchMoveList& list, bool touching_only = false) const;

  // A bound on the value, for this node's side, of every quiet move's child: such a move
  // can only lower the side's open lines against the opponent's, changes only the mover's
  // distances, and keeps both sides mobile (when that is not sure the bound is WIN_SCORE).
  GP_ALWAYS_INLINE int quiet_moves_upper_bound() const;

 private:
  struct Slider {
    int square = 0;
    int kind = 0;
    Bitboard targets = 0;  // the slide from the square, first blockers included
    int moves = 0;         // targets that are empty
  };
  struct SideCounts {
    std::array<Slider, kMaxPieces> slider;
    Bitboard next_to_sliders = 0;      // a slider next to an empty square has a move
    Bitboard next_to_two_sliders = 0;  // squares next to two sliders or more
    int sliders = 0;
    int slider_moves = 0;
    int shots = 0;
    int distances = 0;
  };

  GP_ALWAYS_INLINE int mobility_after(Side side, const SearchMove& move, Bitboard occupied,
                                      Bitboard changed, int puck) const;
  // Whether the side surely has a move after `move` (false may still mean it has one).
  GP_ALWAYS_INLINE bool surely_mobile_after(Side side, const SearchMove& move,
                                            Bitboard empty) const;
  // The child's occupied squares.
  Bitboard occupied_after(const SearchMove& move) const {
    const Bitboard from = bit_of(move.from);
    // A shot leaves the puck's old square occupied, by the shooter.
    if (move.puck != kNoSquare) return (b_.occupied & ~from) | bit_of(move.puck);
    return b_.occupied ^ (from | bit_of(move.to));
  }
  // Distances and open lines of the child: its value but for the move counts.
  GP_ALWAYS_INLINE int value_without_counts(const SearchMove& move, Bitboard occupied) const;

  const FastEvaluation& evaluation_;
  const BoardGeometry& geometry_;
  const AttackTables& attacks_;
  const BitPosition& b_;
  Side side_;
  Bitboard empty_ = 0;
  // Where a change can alter a shot: the squares next to the puck and every shot's line.
  Bitboard shot_lines_ = 0;
  // Where a move can raise the node side's open lines against the opponent's: a lone piece on
  // one of its own lines moving away, or a piece going onto an open line of the opponent.
  Bitboard raising_from_ = 0;
  Bitboard raising_to_ = 0;
  BySide<SideCounts> counts_;
};

// ---- Definitions ----

inline FrontierNode::FrontierNode(const FastEvaluation& evaluation, const BitPosition& b, Side side)
    : evaluation_(evaluation),
      geometry_(evaluation.geometry()),
      attacks_(evaluation.moves().attacks()),
      b_(b),
      side_(side) {
  empty_ = geometry_.board & ~b.occupied;
  const Bitboard blockers = b.occupied | geometry_.off_board;
  const int puck = b.puck_square;
  const Bitboard next_to_puck = attacks_.king(puck);
  shot_lines_ = next_to_puck;
  raising_from_ = evaluation.lone_line_blockers(b.occupied, side, puck);
  raising_to_ = evaluation.open_line_squares(b.occupied, opponent(side), puck);
  for (Side s : kBothSides) {
    SideCounts& c = counts_[s];
    for (Bitboard sliders = b.by_kind[s][kAttacker] | b.by_kind[s][kDefender]; sliders;
         sliders &= sliders - 1) {
      Slider& slider = c.slider[c.sliders++];
      slider.square = lowest_square(sliders);
      slider.kind = has_square(b.by_kind[s][kAttacker], slider.square) ? kAttacker : kDefender;
      slider.targets = attacks_.queen(slider.square, blockers);
      slider.moves = bit_count(slider.targets & empty_);
      c.slider_moves += slider.moves;
      const Bitboard around = attacks_.king(slider.square);
      c.next_to_two_sliders |= c.next_to_sliders & around;
      c.next_to_sliders |= around;
      if (has_square(next_to_puck, slider.square)) {
        const Bitboard vacated = blockers & ~bit_of(slider.square);
        shot_lines_ |= slider.kind == kAttacker ? attacks_.rook(puck, vacated)
                                                : attacks_.bishop(puck, vacated);
      }
    }
    c.shots = evaluation.moves().shot_count(s, puck, b.occupied, b.by_kind[s][kAttacker],
                                            b.by_kind[s][kDefender]);
    c.distances = evaluation.distances(b.side_pieces(s), puck);
  }
}

inline int FrontierNode::quiet_moves_upper_bound() const {
  const Side mover = side_;
  const Side other = opponent(mover);
  // Mobile after any quiet move, which fills one square: a piece that keeps a free
  // neighbouring square whichever piece moves.
  auto roomy_sliders = [&](Side s) {
    int n = 0;
    const SideCounts& c = counts_[s];
    for (int k = 0; k < c.sliders; ++k)
      if (bit_count(attacks_.king(c.slider[k].square) & empty_) >= 2) ++n;
    return n;
  };
  auto roomy_goalie = [&](Side s) {
    for (Bitboard g = b_.by_kind[s][kGoalie]; g; g &= g - 1)
      if (bit_count(geometry_.row_mask[row_of(lowest_square(g))] & empty_) >= 2) return true;
    return false;
  };
  if (!(roomy_goalie(other) || roomy_sliders(other) >= 1)) return WIN_SCORE;
  if (!(roomy_goalie(mover) || roomy_sliders(mover) >= 2)) return WIN_SCORE;
  const int puck = b_.puck_square;
  int farthest = 0;  // the largest distance term a moving piece can give up
  for (Bitboard p = b_.side_pieces(mover); p; p &= p - 1)
    farthest = std::max(farthest, evaluation_.distance(puck, lowest_square(p)));
  const int lines = evaluation_.open_lines(b_.occupied, mover, puck) -
                    evaluation_.open_lines(b_.occupied, other, puck);
  return lines - counts_[mover].distances + farthest + counts_[other].distances + (MAX_MOVES - 1);
}

inline void FrontierNode::list_moves(SearchMoveList& list, bool touching_only) const {
  list.count = 0;
  // A line-up has far fewer moves than the list holds; keep the generator's rule anyway.
  auto push = [&list](const SearchMove& move) {
    if (list.count < MAX_MOVES)
      list.move[list.count++] = move;
    else
      list.move[MAX_MOVES - 1] = move;
  };
  const SideCounts& c = counts_[side_];
  const auto puck = static_cast<std::uint8_t>(b_.puck_square);
  const auto targets_of = [&](int from, Bitboard all) {
    return (touching_only && !has_square(raising_from_, from)) ? all & raising_to_ : all;
  };
  for (int k = 0; k < c.sliders; ++k) {
    const Slider& s = c.slider[k];
    const auto from = static_cast<std::uint8_t>(s.square);
    const auto kind = static_cast<std::uint8_t>(s.kind);
    for (Bitboard t = targets_of(s.square, s.targets & empty_); t; t &= t - 1)
      push(SearchMove{from, static_cast<std::uint8_t>(lowest_square(t)), kNoSquare, kind});
    for (Bitboard d = evaluation_.moves().shots(b_, side_, s.kind, s.square); d; d &= d - 1)
      push(SearchMove{from, puck, static_cast<std::uint8_t>(lowest_square(d)), kind});
  }
  for (Bitboard g = b_.by_kind[side_][kGoalie]; g; g &= g - 1) {
    const auto from = static_cast<std::uint8_t>(lowest_square(g));
    for (Bitboard t = targets_of(from, geometry_.row_mask[row_of(from)] & empty_); t; t &= t - 1)
      push(SearchMove{from, static_cast<std::uint8_t>(lowest_square(t)), kNoSquare,
                      static_cast<std::uint8_t>(kGoalie)});
  }
}

inline int FrontierNode::mobility_after(Side side, const SearchMove& move, Bitboard occupied,
                                        Bitboard changed, int puck) const {
  const SideCounts& c = counts_[side];
  const Bitboard empty = geometry_.board & ~occupied;
  const Bitboard blockers = occupied | geometry_.off_board;
  const bool mover = side == side_;
  int sum = c.slider_moves;
  for (int k = 0; k < c.sliders; ++k) {
    const Slider& s = c.slider[k];
    if (mover && s.square == move.from) {
      sum += bit_count(attacks_.queen(move.to, blockers) & empty) - s.moves;
    } else if (s.targets & changed) {
      sum += bit_count(attacks_.queen(s.square, blockers) & empty) - s.moves;
    }
  }
  const Bitboard moved = mover ? (bit_of(move.from) | bit_of(move.to)) : 0;
  Bitboard goalies = b_.by_kind[side][kGoalie];
  if (move.kind == kGoalie) goalies ^= moved;
  for (; goalies; goalies &= goalies - 1)
    sum += bit_count(geometry_.row_mask[row_of(lowest_square(goalies))] & empty);
  if (puck != b_.puck_square || ((changed | moved) & shot_lines_) != 0) {
    Bitboard attackers = b_.by_kind[side][kAttacker];
    Bitboard defenders = b_.by_kind[side][kDefender];
    if (move.kind == kAttacker) attackers ^= moved;
    if (move.kind == kDefender) defenders ^= moved;
    sum += evaluation_.moves().shot_count(side, puck, occupied, attackers, defenders);
  } else {
    sum += c.shots;
  }
  return std::min(sum, MAX_MOVES);
}

inline int FrontierNode::value_without_counts(const SearchMove& move, Bitboard occupied) const {
  const Side mover = side_;
  const Side other = opponent(mover);
  int mover_distances, other_distances;
  int puck = b_.puck_square;
  if (move.puck != kNoSquare) {
    puck = move.puck;
    mover_distances =
        evaluation_.distances(b_.side_pieces(mover) ^ (bit_of(move.from) | bit_of(move.to)), puck);
    other_distances = evaluation_.distances(b_.side_pieces(other), puck);
  } else {
    mover_distances = counts_[mover].distances - evaluation_.distance(puck, move.from) +
                      evaluation_.distance(puck, move.to);
    other_distances = counts_[other].distances;
  }
  return (evaluation_.open_lines(occupied, mover, puck) - mover_distances) -
         (evaluation_.open_lines(occupied, other, puck) - other_distances);
}

inline bool FrontierNode::surely_mobile_after(Side side, const SearchMove& move,
                                              Bitboard empty) const {
  const SideCounts& c = counts_[side];
  Bitboard next_to_sliders = c.next_to_sliders;
  if (side == side_ && move.kind != kGoalie) {
    // Next to another slider: away from the mover's old square, or next to two sliders.
    const Bitboard around_from = attacks_.king(move.from);
    next_to_sliders = (c.next_to_sliders & ~around_from) | (c.next_to_two_sliders & around_from) |
                      attacks_.king(move.to);
  }
  if (next_to_sliders & empty) return true;
  Bitboard goalies = b_.by_kind[side][kGoalie];
  if (side == side_ && move.kind == kGoalie) goalies ^= bit_of(move.from) | bit_of(move.to);
  for (; goalies; goalies &= goalies - 1)
    if (geometry_.row_mask[row_of(lowest_square(goalies))] & empty) return true;
  return false;
}

inline bool FrontierNode::value_bounds_after(const SearchMove& move, int& lower, int& upper) const {
  if (move.puck != kNoSquare && evaluation_.goal_scored_at(move.puck)) return false;
  const Bitboard occupied = occupied_after(move);
  const Bitboard empty = geometry_.board & ~occupied;
  if (!surely_mobile_after(Side::White, move, empty) ||
      !surely_mobile_after(Side::Black, move, empty))
    return false;
  const int rest = value_without_counts(move, occupied);
  lower = rest - (MAX_MOVES - 1);
  upper = rest + (MAX_MOVES - 1);
  return true;
}

inline int FrontierNode::leaf_value_after(const SearchMove& move) const {
  const Side mover = side_;
  const Side to_move = opponent(mover);
  const bool shot = move.puck != kNoSquare;
  const int puck = shot ? move.puck : b_.puck_square;
  const Bitboard occupied = occupied_after(move);
  if (shot) {
    const int puck_row = row_of(puck);
    if (puck_row == geometry_.goal_row[to_move]) return WIN_SCORE;
    if (puck_row == geometry_.goal_row[mover]) return -WIN_SCORE;
  }
  const Bitboard changed = b_.occupied ^ occupied;
  const int theirs = mobility_after(to_move, move, occupied, changed, puck);
  if (theirs < 1) return -WIN_SCORE;
  const int mine = mobility_after(mover, move, occupied, changed, puck);
  if (mine < 1) return WIN_SCORE;
  return theirs - mine - value_without_counts(move, occupied);
}

}  // namespace gp
