// One thread's part of the accelerated search: a negamax alpha-beta search over bitboard
// positions with the same leaf rule and values as the plain search, made fast by move ordering
// (the table's move, killer moves, the history of cut-offs), null-window searches with a
// re-search when one fails high, and a transposition table whose values are taken only at
// exactly the same remaining depth. At the last ply the leaves are valued from the node's own
// counts, and settled by bounds without counting moves where the window is far from them
// (fast_frontier.h, FastEvaluation::leaf_bounds).
//
// Below the root nothing is random: the moves of a node are listed from its bitboards in a
// fixed order and then sorted. The result of a node is the plain search's, whatever the order:
// the exact value when it lies inside the window, otherwise a bound on the right side of it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "computer/fast_evaluation.h"
#include "computer/move_ordering.h"
#include "computer/search.h"
#include "computer/transposition_table.h"
#include "rules/bitboard.h"

namespace gp {

// The position after `move` by `side`; the move must be legal there.
BitPosition apply_move(const BitPosition& b, Side side, const SearchMove& move);

// Every legal move of `side`, in a fixed order (pieces by square, then destinations by
// square). Like the generator's list it holds at most kMaxMoves moves, later ones replacing
// the last.
void list_moves(const BitboardMoves& moves, const BitPosition& b, Side side, SearchMoveList& list);

// Whether a quiet `move` and `reply` of the other side, both legal in the same position and
// ending on different squares, stay legal after each other. Neither can land on the other's
// starting square, which is taken, and a square one of them empties only opens lines; so each
// stays legal unless the square the other fills lies on its line. A goalie jumps: nothing
// between blocks it. A shot's line runs from the puck (the shooter's destination) to the puck's
// destination, and a goalie never shoots.
// The reply's part of the test, the same for every move tried against it: the square it fills
// and the squares it passes over (none for a goalie).
struct ReplyLine {
  int fills = 0;
  Bitboard passes = 0;
};
GP_ALWAYS_INLINE inline ReplyLine reply_line(const AttackTables& attacks, const SearchMove& reply) {
  const bool reply_is_shot = reply.puck != kNoSquare;
  const int reply_start = reply_is_shot ? reply.to : reply.from;
  const int reply_fills = reply_is_shot ? reply.puck : reply.to;
  return ReplyLine{reply_fills,
                   reply.kind != kGoalie ? attacks.between(reply_start, reply_fills) : Bitboard{0}};
}
GP_ALWAYS_INLINE inline bool stay_legal_together(const AttackTables& attacks,
                                                 const SearchMove& move, const ReplyLine& reply) {
  const bool reply_blocked = has_square(reply.passes, move.to);
  const bool move_blocked =
      move.kind != kGoalie && has_square(attacks.between(move.from, move.to), reply.fills);
  return !reply_blocked && !move_blocked;
}
GP_ALWAYS_INLINE inline bool stay_legal_together(const AttackTables& attacks,
                                                 const SearchMove& move, const SearchMove& reply) {
  return stay_legal_together(attacks, move, reply_line(attacks, reply));
}

// By ply: the move last found best at a node of that ply, none where there was none yet.
using PlyMoves = std::array<PackedMove, kSearchPlies>;

// Called by the main thread's worker every so many nodes: the place to poll for a stop and
// to show progress.
class SearchPollHook {
 public:
  virtual ~SearchPollHook() = default;
  virtual void poll() = 0;
};

struct SplitPoint;
class SplitBoard;

// Aligned to a cache line: each thread has its own worker, and the counters and killer moves it
// writes at every node must not share a line with another thread's.
class alignas(64) FastSearchWorker {
 public:
  FastSearchWorker(const FastEvaluation& evaluation, TranspositionTable& table,
                   const std::atomic<bool>& stop);

  void set_poll_hook(SearchPollHook* hook) { poll_hook_ = hook; }

  // Lets the worker share the moves of its nodes with at least `min_depth` plies left (3 or
  // more) with the idle threads of `board` (split_points.h), and join theirs.
  void share_nodes(SplitBoard& board, int min_depth);
  // Until `done()` (which must also be true once the search is stopped): searches at the
  // nodes other threads share, the thread having nothing else to do. The main thread polls
  // meanwhile.
  void help_until(const std::function<bool()>& done);

  // A worker's memory: itself and its own small tables.
  static std::size_t memory_bytes() {
    return sizeof(FastSearchWorker) +
           kOwnTablePlies * TranspositionTable::bytes_for(kOwnTableLog2Slots);
  }

  // The value, for `side` to move, of a node below the root at `ply` with `depth` plies left
  // to search: a leaf when no depth is left or a goal has been scored, else a searched node.
  // Meaningless once the stop flag is raised.
  int child_value(const BitPosition& b, Side side, int ply, int depth, int alpha, int beta);

  // The value of a move that counts only when it beats `alpha`, for the side that makes it:
  // `child` is the position after it, with `child_side` to move, at `ply` with `depth` plies
  // left. A null window first;
  // when that fails high inside the window, a second search from the alpha that
  // `alpha_now()` gives then (another thread may have raised it) up to `beta`. A value not
  // above alpha is an upper bound, one of at least beta a lower bound.
  template <typename AlphaNow>
  int null_window_value(const BitPosition& child, Side child_side, int ply, int depth, int alpha,
                        int beta, AlphaNow alpha_now);

  // The legal moves of `side` in `b` at `ply`, in the order a search of that node tries them.
  void order_moves(const BitPosition& b, Side side, int ply, PackedMove table_move,
                   SearchMoveList& list) const;

  // What the best-move list shows below the root, as the plain search records it: at every
  // ply, the best move of the node of that ply this worker finished last (or found decided
  // in the table), over nodes with two plies or more left, the plies the list shows.
  const PlyMoves& last_best_moves() const { return last_best_moves_; }

  // Leaf evaluations and nodes done by this worker so far.
  std::uint64_t evaluations() const { return evaluations_; }
  std::uint64_t nodes() const { return nodes_; }
  // The whole search was stopped, or a shared node this worker searches under was cut off by
  // another thread: either way its result is not taken.
  bool stopped() const {
    return stop_.load(std::memory_order_relaxed) || (current_split_ != nullptr && split_ended());
  }

 private:
  // A node being searched: its window, and the best value and move found so far.
  struct Node {
    Node(const BitPosition& b, Side s, int p, int d, int a, int bt)
        : position(b), side(s), ply(p), depth(d), alpha(a), beta(bt), original_alpha(a) {}
    const BitPosition& position;
    Side side;
    int ply;
    int depth;
    int alpha;
    int beta;
    int original_alpha;
    int best = -kWinScore;
    PackedMove best_move;
  };

  int leaf(const BitPosition& b, Side side);
  int search(const BitPosition& b, Side side, int ply, int depth, int alpha, int beta);
  bool search_inner(Node& node, PackedMove table_move_found);
  GP_POPCOUNT_CLONES void search_frontier(Node& node, PackedMove table_move);
  GP_ALWAYS_INLINE bool bounds_decide(Node& node, bool bounded, int lower, int upper,
                                      int& passed_over, int& value);
  GP_ALWAYS_INLINE bool take_child_value(Node& node, const SearchMove& move, int value);
  bool search_sorted_moves(Node& node, SearchMoveList& list, const FrontMoves& front);
  bool may_split(const Node& node) const;
  bool search_split(Node& node, MoveOrdering::RankedMoves& ranked, int k);
  void search_split_moves(SplitPoint& point, bool joined);
  bool offer_at_split(SplitPoint& point, const SearchMove& move, int value, bool joined);
  void help_at(SplitPoint& point);
  void help_below(const SplitPoint* within, const std::function<bool()>& done);
  void pause_idle(std::int64_t idle_since);
  bool split_ended() const;
  bool cut_by_a_stored_child(Node& node, const SearchMoveList& list, const FrontMoves& front);
  // The table of a node with `depth` plies left.
  TranspositionTable& table_for(int depth) {
    return depth <= kOwnTablePlies ? own_tables_[static_cast<std::size_t>(depth - 1)] : table_;
  }
  struct CommonReply;
  GP_POPCOUNT_CLONES bool settled_by_common_reply(Node& node, CommonReply& common,
                                                  const SearchMove& move);
  GP_POPCOUNT_CLONES void look_for_common_reply(const Node& node, CommonReply& common) const;

  bool try_move(Node& node, const SearchMove& move, bool first);
  void note_best_move(int ply, int depth, PackedMove move) {
    if (depth >= 2 && !move.is_none()) last_best_moves_[static_cast<std::size_t>(ply)] = move;
  }
  void store(TranspositionTable& table, const PositionKey& key, const Node& node);
  void count_node();

  const FastEvaluation& evaluation_;
  TranspositionTable& table_;
  static constexpr int kOwnTablePlies = 2;
  static constexpr int kOwnTableLog2Slots = 12;
  // Nodes with at least this many plies left look for a child in the table before searching.
  static constexpr int kTranspositionCutDepth = 4;
  std::array<TranspositionTable, kOwnTablePlies> own_tables_;
  const std::atomic<bool>& stop_;
  SearchPollHook* poll_hook_ = nullptr;
  MoveOrdering ordering_;
  std::uint64_t evaluations_ = 0;
  std::uint64_t nodes_ = 0;
  PlyMoves last_best_moves_{};
  SplitBoard* splits_ = nullptr;  // null: this worker's nodes are its own
  int min_split_depth_ = 0;
  SplitPoint* current_split_ = nullptr;  // the shared node this worker searches under
  std::int64_t last_idle_poll_ = 0;      // steady-clock nanoseconds
};

template <typename AlphaNow>
int FastSearchWorker::null_window_value(const BitPosition& child, Side child_side, int ply,
                                        int depth, int alpha, int beta, AlphaNow alpha_now) {
  int value = -child_value(child, child_side, ply, depth, -alpha - 1, -alpha);
  if (value <= alpha || value >= beta || stopped()) return value;
  const int reopened = alpha_now();
  if (reopened >= beta) return reopened;  // nothing left to find between the two
  return -child_value(child, child_side, ply, depth, -beta, -reopened);
}

}  // namespace gp
