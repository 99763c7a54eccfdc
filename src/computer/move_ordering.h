// The order in which a node of the accelerated search tries its moves, the same for every kind
// of node: first the table's move and the two killer moves of its ply (each once, and only
// when legal there), which a node tries before it lists its own moves, so that a cut-off spares
// the listing; then the listed moves not tried yet, by their history of cut-offs.
//
// Each search thread has its own ordering: the killer moves and history are written at every
// cut-off and must not be shared.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "computer/transposition_table.h"
#include "rules/bitboard.h"
#include "rules/bitboard_moves.h"

namespace gp {

// A move of the search with the kind of the piece that makes it. Trivial to construct, so that
// a move list costs nothing until it is filled; always build one with all four fields.
struct SearchMove {
  std::uint8_t from;
  std::uint8_t to;
  std::uint8_t puck;  // the puck's destination of a shot, kNoSquare for a move
  std::uint8_t kind;
  PackedMove packed() const { return PackedMove{from, to, puck}; }
};

// The moves past `count` are left uninitialised: a node declares a list at every visit, and
// clearing 1 KB each time would cost more than the rest of a last-ply node.
struct SearchMoveList {
  int count = 0;
  std::array<SearchMove, kMaxMoves> move;
};

// Fills a list by the generator's rule: beyond kMaxMoves every further move replaces the last.
// The count stays in a local until finish(): the moves are bytes, whose stores may alias the
// list's count, which the compiler would otherwise store and load again for every move.
class MoveListFiller {
 public:
  explicit MoveListFiller(SearchMoveList& list) : list_(list) {}
  GP_ALWAYS_INLINE void add(const SearchMove& move) {
    if (count_ < kMaxMoves)
      list_.move[static_cast<std::size_t>(count_++)] = move;
    else
      list_.move[kMaxMoves - 1] = move;
  }
  void finish() { list_.count = count_; }

 private:
  SearchMoveList& list_;
  int count_ = 0;
};

// The moves a node tries before it lists its own: the table's move and the killer moves.
struct FrontMoves {
  std::array<PackedMove, 3> candidate{};
  std::array<PackedMove, 3> tried{};
  Bitboard tried_from = 0;  // the squares the tried moves start from: most moves start elsewhere
  int tried_count = 0;
  int next = 0;
  bool was_tried(PackedMove move) const {
    if (!has_square(tried_from, move.from)) return false;
    for (int k = 0; k < tried_count; ++k)
      if (tried[k] == move) return true;
    return false;
  }
};

class MoveOrdering {
 public:
  static constexpr int kMaxPly = 12;

  explicit MoveOrdering(const BitboardMoves& moves) : moves_(moves) {}

  FrontMoves front_moves(int ply, PackedMove table_move) const {
    const Killers& k = killers(ply);
    FrontMoves front;
    front.candidate = {table_move, k.first, k.second};
    return front;
  }

  // The next of the front moves that is legal in `b` and not tried yet; false when none is
  // left.
  GP_ALWAYS_INLINE bool next_front_move(const BitPosition& b, Side side, FrontMoves& front,
                                        SearchMove& move) const {
    while (front.next < static_cast<int>(front.candidate.size())) {
      const PackedMove wanted = front.candidate[front.next++];
      if (wanted.is_none() || front.was_tried(wanted) || !legal_here(b, side, wanted, move))
        continue;
      front.tried[front.tried_count++] = wanted;
      front.tried_from |= bit_of(wanted.from);
      return true;
    }
    return false;
  }

  // A move remembered from elsewhere (a killer, the table's move) as a move of `b`, when it is
  // legal there.
  GP_ALWAYS_INLINE bool legal_here(const BitPosition& b, Side side, PackedMove wanted,
                                   SearchMove& move) const {
    if (!has_square(b.side_pieces(side), wanted.from)) return false;
    int kind = kAttacker;
    while (kind < kGoalie && !has_square(b.by_kind[side][kind], wanted.from)) ++kind;
    move = SearchMove{wanted.from, wanted.to, wanted.puck, static_cast<std::uint8_t>(kind)};
    if (wanted.puck == kNoSquare)
      return has_square(moves_.targets(b, kind, wanted.from), wanted.to);
    return wanted.to == b.puck_square &&
           has_square(moves_.shots(b, side, kind, wanted.from), wanted.puck);
  }

  // The killer moves one ply further down: the replies that refuted most recently there.
  std::array<PackedMove, 2> replies_below(int ply) const {
    const Killers& k = killers(ply + 1);
    return {k.first, k.second};
  }

  // The listed moves of a node that are not among its front moves, by their history of
  // cut-offs, handed out one at a time with next(): a cut-off mostly comes with one of the
  // first, so those are picked one by one and the rest sorted only when it is needed.
  class RankedMoves {
   public:
    RankedMoves(const MoveOrdering& ordering, Side side, const SearchMoveList& list,
                const FrontMoves& front)
        : list_(list) {
      const auto& history = ordering.history_[side];
      for (int i = 0; i < list.count; ++i) {
        const SearchMove& m = list.move[i];
        if (!front.was_tried(m.packed())) ranked_[count_++] = Ranked{history[m.from][m.to], i};
      }
    }
    int count() const { return count_; }
    // Drops the moves not handed out yet (from the k-th on) that `settled` takes care of,
    // testing them in listed order: a node that settles most of its moves without searching
    // them need not rank those.
    template <typename Settled>
    void drop_settled(int k, Settled settled) {
      int kept = k;
      for (int i = k; i < count_; ++i)
        if (!settled(list_.move[ranked_[i].index])) ranked_[kept++] = ranked_[i];
      count_ = kept;
    }
    // The k-th move, for k = 0, 1, 2, ... in turn.
    const SearchMove& next(int k) {
      constexpr int kPickedOneByOne = 3;
      const auto higher = [](const Ranked& a, const Ranked& b) { return a.score > b.score; };
      if (k < kPickedOneByOne)
        std::iter_swap(ranked_.begin() + k,
                       std::min_element(ranked_.begin() + k, ranked_.begin() + count_, higher));
      else if (k == kPickedOneByOne)
        std::sort(ranked_.begin() + k, ranked_.begin() + count_, higher);
      return list_.move[ranked_[k].index];
    }

   private:
    struct Ranked {
      std::uint32_t score;
      int index;
    };
    const SearchMoveList& list_;
    std::array<Ranked, kMaxMoves> ranked_;
    int count_ = 0;
  };

  // Every move of `list` (the moves of `b`) in the order a node tries them, into `ordered`.
  void order(const BitPosition& b, Side side, int ply, PackedMove table_move,
             const SearchMoveList& list, SearchMoveList& ordered) const {
    FrontMoves front = front_moves(ply, table_move);
    ordered.count = 0;
    SearchMove move{};
    while (next_front_move(b, side, front, move)) ordered.move[ordered.count++] = move;
    RankedMoves rest(*this, side, list, front);
    for (int k = 0; k < rest.count() && ordered.count < kMaxMoves; ++k)
      ordered.move[ordered.count++] = rest.next(k);
  }

  // A move caused a cut-off at `ply` with `depth` plies left.
  void note_cut_off(const SearchMove& move, Side side, int ply, int depth) {
    Killers& k = killers_[std::min(ply, kMaxPly)];
    const PackedMove p = move.packed();
    if (!(p == k.first)) {
      k.second = k.first;
      k.first = p;
    }
    std::uint32_t& h = history_[side][move.from][move.to];
    h = std::min(kHistoryCap, h + static_cast<std::uint32_t>(depth * depth));
  }

 private:
  static constexpr std::uint32_t kHistoryCap = 1u << 28;
  struct Killers {
    PackedMove first;
    PackedMove second;
  };
  const Killers& killers(int ply) const { return killers_[std::min(ply, kMaxPly)]; }

  const BitboardMoves& moves_;
  std::array<Killers, kMaxPly + 1> killers_{};
  // [side][from][to]: how often and how deep a move caused a cut-off.
  BySide<std::array<std::array<std::uint32_t, kBoardSquares>, kBoardSquares>> history_{};
};

}  // namespace gp
