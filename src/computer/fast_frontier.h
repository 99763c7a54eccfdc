// The last searched ply: a node whose children are all leaves. Its children differ from it by
// one move, so their leaf values are worked out from what the node itself has counted: each
// piece's slide targets and moves, the shots, the distance sums. A piece's count changes only
// when a square the move empties or fills lies among its targets or first blockers; only
// those pieces, the goalies and (when the move touches a shot's line or a square next to the
// puck) the shots are counted again. The values are exactly those of
// FastEvaluation::leaf_value on the child position.
//
// A node that counts more than a couple of children exactly first sums up, per square, what
// every slider would lose if that square were filled and gain if it were emptied; the counts
// of a child that is no shot are then a few lookups, corrected for the two sliders on the
// line of the move itself, and one slide of the moved piece. What only exact counts need is
// made at the first one, so a node, though its interface is const, belongs to one thread.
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
  // The same for a move whose bounds value_bounds_after has given: from its lower bound, what
  // is not the move counts need not be worked out again.
  GP_ALWAYS_INLINE int bounded_leaf_value_after(const SearchMove& move, int lower) const;

  // Bounds on the value, for this node's side, of the move's child, without counting moves:
  // the distances and open lines are exact and the difference of the two move counts lies
  // between 1 - kMaxMoves and kMaxMoves - 1 as long as both sides surely have a move. False
  // when that is not sure, or when the move scores a goal: the exact value is needed then.
  GP_ALWAYS_INLINE bool value_bounds_after(const SearchMove& move, int& lower, int& upper) const;

  // The node's legal moves (the same set as list_moves gives). With `touching_only`, only the
  // shots and the moves that can open one of the side's lines from the puck to its goal row
  // (a lone piece on it moving away) or close one of the opponent's (a piece going onto it):
  // the others are the quiet moves.
  GP_ALWAYS_INLINE void list_moves(SearchMoveList& list, bool touching_only = false) const;

  // A bound on the value, for this node's side, of every quiet move's child: such a move
  // can only lower the side's open lines against the opponent's, changes only the mover's
  // distances, and keeps both sides mobile (when that is not sure the bound is kWinScore).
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
    int roomy = 0;  // sliders with two free neighbours or more, or any if a goalie has two
    int slider_moves = 0;
    int shots = 0;
    int distances = 0;
  };

  // leaf_value_after, with `rest(occupied)` the child's value_without_counts.
  template <typename Rest>
  GP_ALWAYS_INLINE int leaf_value_with(const SearchMove& move, Rest rest) const;
  GP_ALWAYS_INLINE int mobility_after(Side side, const SearchMove& move, Bitboard occupied,
                                      Bitboard changed, int puck) const;
  // Both sides' move counts after a move that is no shot, by the tables.
  GP_ALWAYS_INLINE void mobilities_after_move(const SearchMove& move, Bitboard occupied,
                                              int& mover_count, int& other_count) const;
  GP_ALWAYS_INLINE int shots_after_move(Side side, const SearchMove& move, Bitboard occupied,
                                        Bitboard moved) const;
  // What a move changes on its own line, for count_after_move.
  struct MoveChange {
    int from = 0;
    int to = 0;
    int lost_past_to = 0;        // t and the empty squares past it, up to the next piece
    int gained_behind_from = 0;  // f and the empty squares behind it, up to the next piece
    Bitboard piece_behind = 0;   // that piece behind f, if any
    Bitboard piece_past = 0;     // and past t
    Bitboard moved = 0;
  };
  GP_ALWAYS_INLINE int count_after_move(Side side, const SearchMove& move, Bitboard occupied,
                                        const MoveChange& change) const;
  GP_ALWAYS_INLINE void build_tables() const;
  GP_ALWAYS_INLINE void count_moves() const;
  GP_ALWAYS_INLINE void make_spread() const;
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
  // Where a change can alter a side's shots: its shots' lines, and for the node's side, whose
  // pieces move, the squares next to the puck.
  mutable BySide<Bitboard> shot_lines_;
  // Where a move can raise the node side's open lines against the opponent's: a lone piece on
  // one of its own lines moving away, or a piece going onto an open line of the opponent.
  Bitboard raising_from_ = 0;
  Bitboard raising_to_ = 0;
  // Where a quiet move can change either side's open lines: a lone piece on a line moving
  // away, a piece going onto an open one. Elsewhere the lines stay those of the node.
  Bitboard lines_from_ = 0;
  Bitboard lines_to_ = 0;
  int line_balance_ = 0;  // the node side's open lines less the opponent's
  Bitboard own_open_squares_ = 0;
  Bitboard own_lone_blockers_ = 0;
  Bitboard line_paths_ = 0;   // every square of both sides' lines from the puck
  bool lines_apart_ = false;  // no square on lines of both sides: goal rows either side of the puck
  // Both sides surely have a move after any move of the node, which fills one square: the
  // opponent keeps one next to a piece with two free neighbours (or a goalie with two free
  // squares on its row), and the node's side one next to a second such piece.
  bool stays_mobile_ = false;
  // The parts of the counts only an exact count needs are made at the first one
  // (count_moves), like the tables.
  mutable bool counted_ = false;
  mutable BySide<SideCounts> counts_;
  // Per square, summed over a side's sliders: the targets they lose when it is filled (the
  // square and those past it on their slide) and gain when it is emptied (the square and the
  // empty ones behind it, up to the next piece). Made at the first exact count, since most
  // nodes are settled by bounds before one is needed.
  // Left uninitialised until then: indexed by side_number(side) - 1. Words of 16 bits, not
  // bytes: a store to a byte may alias anything, and the compiler would read every other
  // value from memory again after each one.
  struct Tables {
    std::array<std::array<std::uint16_t, kBoardSquares>, 2> fill_loss;
    std::array<std::array<std::uint16_t, kBoardSquares>, 2> vacate_gain;
    std::array<int, 2> goalie_moves;
    std::array<std::uint16_t, kBoardSquares> slider_at;  // the node side's slider on a square
  };
  // For the shots, made at the first one, by side_number(side) - 1: the distances' part from
  // the puck for every puck square, and the rest (from the start square).
  mutable bool spread_made_ = false;
  mutable std::array<FastEvaluation::DistanceSpread, 2> spread_;
  mutable std::array<int, 2> start_distances_;
  mutable bool tables_made_ = false;
  // Making the tables costs about as much as counting a few children slider by slider: the
  // first children counted exactly are counted that way.
  static constexpr int kCountsBeforeTables = 2;
  mutable int exact_counts_ = 0;
  mutable Tables tables_;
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
  const FastEvaluation::LineState own = evaluation.line_state(b.occupied, side, puck);
  const FastEvaluation::LineState theirs = evaluation.line_state(b.occupied, opponent(side), puck);
  raising_from_ = own.lone_blockers;
  raising_to_ = theirs.open_squares;
  lines_from_ = own.lone_blockers | theirs.lone_blockers;
  lines_to_ = own.open_squares | theirs.open_squares;
  line_balance_ = own.bonus - theirs.bonus;
  own_open_squares_ = own.open_squares;
  own_lone_blockers_ = own.lone_blockers;
  line_paths_ = own.paths | theirs.paths;
  lines_apart_ = (own.paths & theirs.paths) == 0;
  // The node's side first, then the opponent.
  for (int i = 0; i < 2; ++i) {
    const Side s = i == 0 ? side : opponent(side);
    SideCounts& c = counts_[s];
    for (Bitboard sliders = b.by_kind[s][kAttacker] | b.by_kind[s][kDefender]; sliders;
         sliders &= sliders - 1) {
      Slider& slider = c.slider[c.sliders++];
      slider.square = lowest_square(sliders);
      slider.kind = has_square(b.by_kind[s][kAttacker], slider.square) ? kAttacker : kDefender;
      // The node's own moves are listed from its sliders' targets; the opponent's are needed
      // only for an exact count.
      if (i == 0) slider.targets = attacks_.queen(slider.square, blockers);
      const Bitboard around = attacks_.king(slider.square);
      c.roomy += bit_count(around & empty_) >= 2;
      c.next_to_two_sliders |= c.next_to_sliders & around;
      c.next_to_sliders |= around;
    }
    c.distances = evaluation.distances(b.side_pieces(s), puck);
    for (Bitboard g = b.by_kind[s][kGoalie]; g; g &= g - 1)
      if (bit_count(geometry_.row_mask[row_of(lowest_square(g))] & empty_) >= 2)
        c.roomy = std::max(c.roomy, 2);
  }
  stays_mobile_ = counts_[opponent(side)].roomy >= 1 && counts_[side].roomy >= 2;
}

// What only an exact count needs: the opponent's targets, every slider's moves and the shots.
inline void FrontierNode::count_moves() const {
  counted_ = true;
  const Bitboard blockers = b_.occupied | geometry_.off_board;
  const int puck = b_.puck_square;
  const Bitboard next_to_puck = attacks_.king(puck);
  for (int i = 0; i < 2; ++i) {
    const Side s = i == 0 ? side_ : opponent(side_);
    SideCounts& c = counts_[s];
    Bitboard& lines = shot_lines_[s];
    lines = i == 0 ? next_to_puck : 0;
    for (int k = 0; k < c.sliders; ++k) {
      Slider& slider = c.slider[k];
      if (i == 1) slider.targets = attacks_.queen(slider.square, blockers);
      slider.moves = bit_count(slider.targets & empty_);
      c.slider_moves += slider.moves;
      if (has_square(next_to_puck, slider.square)) {
        const Bitboard vacated = blockers & ~bit_of(slider.square);
        lines |= slider.kind == kAttacker ? attacks_.rook(puck, vacated)
                                          : attacks_.bishop(puck, vacated);
      }
    }
    c.shots = evaluation_.moves().shot_count(s, puck, b_.occupied, b_.by_kind[s][kAttacker],
                                             b_.by_kind[s][kDefender]);
  }
}

inline void FrontierNode::make_spread() const {
  spread_made_ = true;
  for (Side s : kBothSides) {
    const std::size_t n = static_cast<std::size_t>(side_number(s) - 1);
    spread_[n] = FastEvaluation::distance_spread(b_.side_pieces(s));
    start_distances_[n] =
        counts_[s].distances - FastEvaluation::spread_at(spread_[n], b_.puck_square);
  }
}

inline int FrontierNode::quiet_moves_upper_bound() const {
  if (!stays_mobile_) return kWinScore;
  const int puck = b_.puck_square;
  int farthest = 0;  // the largest distance term a moving piece can give up
  for (Bitboard p = b_.side_pieces(side_); p; p &= p - 1)
    farthest = std::max(farthest, evaluation_.distance(puck, lowest_square(p)));
  return line_balance_ - counts_[side_].distances + farthest + counts_[opponent(side_)].distances +
         (kMaxMoves - 1);
}

inline void FrontierNode::list_moves(SearchMoveList& list, bool touching_only) const {
  // A line-up has far fewer moves than the list holds; keep the generator's rule anyway.
  MoveListFiller filler(list);
  const auto push = [&filler](const SearchMove& move) { filler.add(move); };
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
  filler.finish();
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
  if (puck != b_.puck_square || ((changed | moved) & shot_lines_[side]) != 0) {
    Bitboard attackers = b_.by_kind[side][kAttacker];
    Bitboard defenders = b_.by_kind[side][kDefender];
    if (move.kind == kAttacker) attackers ^= moved;
    if (move.kind == kDefender) defenders ^= moved;
    sum += evaluation_.moves().shot_count(side, puck, occupied, attackers, defenders);
  } else {
    sum += c.shots;
  }
  return std::min(sum, kMaxMoves);
}

inline int FrontierNode::value_without_counts(const SearchMove& move, Bitboard occupied) const {
  const Side mover = side_;
  const Side other = opponent(mover);
  int mover_distances, other_distances;
  int puck = b_.puck_square;
  if (move.puck != kNoSquare) {
    // The puck moves: every distance changes. The shooter takes the puck's old square.
    if (!spread_made_) make_spread();
    puck = move.puck;
    const auto sum_at = [&](Side s) {
      const std::size_t n = static_cast<std::size_t>(side_number(s) - 1);
      return start_distances_[n] + FastEvaluation::spread_at(spread_[n], puck);
    };
    mover_distances =
        sum_at(mover) - evaluation_.distance(puck, move.from) + evaluation_.distance(puck, move.to);
    other_distances = sum_at(other);
  } else {
    mover_distances = counts_[mover].distances - evaluation_.distance(puck, move.from) +
                      evaluation_.distance(puck, move.to);
    other_distances = counts_[other].distances;
  }
  int lines = line_balance_;
  if (move.puck == kNoSquare && lines_apart_) {
    // No square lies on two lines: filling an open one's square closes that one only, and
    // emptying a lone blocker's opens its line unless the move goes on along it.
    constexpr int kBonus = FastEvaluation::kOpenLineBonus;
    if (has_square(lines_to_, move.to))
      lines += has_square(own_open_squares_, move.to) ? -kBonus : kBonus;
    if (has_square(lines_from_, move.from)) {
      const Bitboard line = line_paths_ & attacks_.ray(puck, attacks_.direction(puck, move.from));
      if (!has_square(line, move.to))
        lines += has_square(own_lone_blockers_, move.from) ? kBonus : -kBonus;
    }
  } else {
    lines = evaluation_.open_lines(occupied, mover, puck) -
            evaluation_.open_lines(occupied, other, puck);
  }
  return lines - mover_distances + other_distances;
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
  if (!stays_mobile_ && (!surely_mobile_after(Side::White, move, empty) ||
                         !surely_mobile_after(Side::Black, move, empty)))
    return false;
  const int rest = value_without_counts(move, occupied);
  lower = rest - (kMaxMoves - 1);
  upper = rest + (kMaxMoves - 1);
  return true;
}

inline int FrontierNode::leaf_value_after(const SearchMove& move) const {
  return leaf_value_with(move,
                         [&](Bitboard occupied) { return value_without_counts(move, occupied); });
}

inline int FrontierNode::bounded_leaf_value_after(const SearchMove& move, int lower) const {
  return leaf_value_with(move, [lower](Bitboard) { return lower + (kMaxMoves - 1); });
}

template <typename Rest>
inline int FrontierNode::leaf_value_with(const SearchMove& move, Rest rest) const {
  const Side mover = side_;
  const Side to_move = opponent(mover);
  const bool shot = move.puck != kNoSquare;
  const int puck = shot ? move.puck : b_.puck_square;
  const Bitboard occupied = occupied_after(move);
  if (shot) {
    const int puck_row = row_of(puck);
    if (puck_row == geometry_.goal_row[to_move]) return kWinScore;
    if (puck_row == geometry_.goal_row[mover]) return -kWinScore;
  }
  if (!counted_) count_moves();
  int theirs = 0, mine = 0;
  if (shot || (!tables_made_ && ++exact_counts_ <= kCountsBeforeTables)) {
    const Bitboard changed = b_.occupied ^ occupied;
    theirs = mobility_after(to_move, move, occupied, changed, puck);
    if (theirs < 1) return -kWinScore;
    mine = mobility_after(mover, move, occupied, changed, puck);
  } else {
    mobilities_after_move(move, occupied, mine, theirs);
    if (theirs < 1) return -kWinScore;
  }
  if (mine < 1) return kWinScore;
  return theirs - mine - rest(occupied);
}

inline int FrontierNode::shots_after_move(Side side, const SearchMove& move, Bitboard occupied,
                                          Bitboard moved) const {
  if ((moved & shot_lines_[side]) == 0) return counts_[side].shots;
  Bitboard attackers = b_.by_kind[side][kAttacker];
  Bitboard defenders = b_.by_kind[side][kDefender];
  if (side == side_ && move.kind == kAttacker) attackers ^= moved;
  if (side == side_ && move.kind == kDefender) defenders ^= moved;
  return evaluation_.moves().shot_count(side, b_.puck_square, occupied, attackers, defenders);
}

// A move from f to t changes a slider's targets where it fills t or empties f; the tables add
// those changes up. They are off only for the two pieces on the move's own line when nothing
// stands between f and t (always so for a slide; a goalie jumps): the one behind f, which sees
// f, would see past it only up to t (not beyond t as the table has it), and the one past t,
// which sees t, loses its gain from f as well (the table takes f as emptied with t still
// open). A moved slider is counted again from t; a goalie keeps its row's count.
inline void FrontierNode::mobilities_after_move(const SearchMove& move, Bitboard occupied,
                                                int& mover_count, int& other_count) const {
  if (!tables_made_) build_tables();
  const int from = move.from, to = move.to;
  const bool goalie = move.kind == kGoalie;
  const Slider* slider = goalie ? nullptr : &counts_[side_].slider[tables_.slider_at[from]];
  Bitboard line = 0;  // the squares f reaches on the move's line, when they include t
  if (!goalie) {
    line = slider->targets;
  } else {
    const Bitboard row = attacks_.row_line(from, b_.occupied | geometry_.off_board);
    if (has_square(row, to)) line = row;
  }
  const int direction = attacks_.direction(from, to);
  const Bitboard past_to = line & attacks_.ray(to, direction);
  const Bitboard behind_from = line & attacks_.ray(from, AttackTables::opposite(direction));
  MoveChange change;
  change.from = from;
  change.to = to;
  change.lost_past_to = 1 + bit_count(past_to & empty_);
  change.gained_behind_from = 1 + bit_count(behind_from & empty_);
  change.piece_behind = behind_from & b_.occupied;
  change.piece_past = past_to & b_.occupied;
  change.moved = bit_of(from) | bit_of(to);
  int mover_sum = count_after_move(side_, move, occupied, change);
  if (!goalie) {
    const Bitboard empty = geometry_.board & ~occupied;
    const int moved_slides = bit_count(attacks_.queen(to, occupied | geometry_.off_board) & empty);
    mover_sum += change.lost_past_to - slider->moves + moved_slides;
  }
  mover_count = std::min(mover_sum, kMaxMoves);
  other_count = std::min(count_after_move(opponent(side_), move, occupied, change), kMaxMoves);
}

// One side's count after the move, but for a moved slider's own change.
inline int FrontierNode::count_after_move(Side s, const SearchMove& move, Bitboard occupied,
                                          const MoveChange& change) const {
  const int n = side_number(s) - 1;
  const Bitboard sliders = b_.by_kind[s][kAttacker] | b_.by_kind[s][kDefender];
  const Bitboard goalies = b_.by_kind[s][kGoalie];
  int sum = counts_[s].slider_moves + tables_.goalie_moves[n] +
            tables_.vacate_gain[n][change.from] - tables_.fill_loss[n][change.to];
  // A goalie gains a square on the row a piece leaves and loses one on the row it enters.
  sum += bit_count(goalies & geometry_.row_mask[row_of(change.from)]) -
         bit_count(goalies & geometry_.row_mask[row_of(change.to)]);
  sum += shots_after_move(s, move, occupied, change.moved);
  if (change.piece_behind & sliders) sum -= change.lost_past_to;
  if (change.piece_past & sliders) sum -= change.gained_behind_from;
  return sum;
}

inline void FrontierNode::build_tables() const {
  tables_made_ = true;
  const Bitboard blockers = b_.occupied | geometry_.off_board;
  Bitboard destinations = 0;  // where the node side's pieces can go
  for (int k = 0; k < counts_[side_].sliders; ++k) {
    const Slider& y = counts_[side_].slider[k];
    tables_.slider_at[y.square] = static_cast<std::uint16_t>(k);
    destinations |= y.targets & empty_;
  }
  for (Bitboard g = b_.by_kind[side_][kGoalie]; g; g &= g - 1)
    destinations |= geometry_.row_mask[row_of(lowest_square(g))] & empty_;
  for (Side s : kBothSides) {
    const SideCounts& c = counts_[s];
    const int n = side_number(s) - 1;
    auto& fill_loss = tables_.fill_loss[n];
    fill_loss.fill(0);
    tables_.vacate_gain[n].fill(0);
    int& goalie_moves = tables_.goalie_moves[n];
    goalie_moves = 0;
    for (Bitboard g = b_.by_kind[s][kGoalie]; g; g &= g - 1)
      goalie_moves += bit_count(geometry_.row_mask[row_of(lowest_square(g))] & empty_);
    // Filling a target loses it and every target past it on the same ray.
    for (int k = 0; k < c.sliders; ++k) {
      const Slider& y = c.slider[k];
      const Bitboard reach = y.targets & empty_;
      for (Bitboard open = reach & destinations; open; open &= open - 1) {
        const int square = lowest_square(open);
        const Bitboard past = attacks_.ray(square, attacks_.direction(y.square, square));
        fill_loss[square] += static_cast<std::uint16_t>(1 + bit_count(reach & past));
      }
    }
  }
  // Emptying a square of the node side's gains every slider that sees it the square and the
  // empty ones past it. A slider sees the square when the square sees the slider.
  const Bitboard sliders = b_.by_kind[Side::White][kAttacker] | b_.by_kind[Side::White][kDefender] |
                           b_.by_kind[Side::Black][kAttacker] | b_.by_kind[Side::Black][kDefender];
  const Bitboard white = b_.side_pieces(Side::White);
  for (Bitboard pieces = b_.side_pieces(side_); pieces; pieces &= pieces - 1) {
    const int square = lowest_square(pieces);
    const Bitboard reach = has_square(b_.by_kind[side_][kGoalie], square)
                               ? attacks_.queen(square, blockers)
                               : counts_[side_].slider[tables_.slider_at[square]].targets;
    const Bitboard open = reach & empty_;
    for (Bitboard seen = reach & sliders; seen; seen &= seen - 1) {
      const int seer = lowest_square(seen);
      const int away = AttackTables::opposite(attacks_.direction(square, seer));
      tables_.vacate_gain[has_square(white, seer) ? 0 : 1][square] +=
          static_cast<std::uint16_t>(1 + bit_count(open & attacks_.ray(square, away)));
    }
  }
}

}  // namespace gp
