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

#include "computer/fast_evaluation.h"
#include "computer/transposition_table.h"
#include "rules/bitboard.h"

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
  std::array<SearchMove, MAX_MOVES> move;
};

// The position after `move` by `side`; the move must be legal there.
BitPosition apply_move(const BitPosition& b, int side, const SearchMove& move);

// Every legal move of `side`, in a fixed order (pieces by square, then destinations by
// square). Like the generator's list it holds at most MAX_MOVES moves, later ones replacing
// the last.
void list_moves(const BitboardMoves& moves, const BitPosition& b, int side, SearchMoveList& list);

// Called by the main thread's worker every so many nodes: the place to poll for a stop and
// to show progress.
class SearchPollHook {
 public:
  virtual ~SearchPollHook() = default;
  virtual void poll() = 0;
};

// Aligned to a cache line: each thread has its own worker, and the counters and killer moves it
// writes at every node must not share a line with another thread's.
class alignas(64) FastSearchWorker {
 public:
  static constexpr int kMaxPly = 12;

  FastSearchWorker(const FastEvaluation& evaluation, TranspositionTable& table,
                   const std::atomic<bool>& stop);

  void set_poll_hook(SearchPollHook* hook) { poll_hook_ = hook; }

  // The value, for `side` to move, of a node below the root at `ply` with `depth` plies left
  // to search: a leaf when no depth is left or a goal has been scored, else a searched node.
  // Meaningless once the stop flag is raised.
  int child_value(const BitPosition& b, int side, int ply, int depth, int alpha, int beta);

  // The legal moves of `side` in `b` at `ply`, in the order a search of that node tries them:
  // the table's move, the killer moves, then by their history of cut-offs.
  void order_moves(const BitPosition& b, int side, int ply, PackedMove table_move,
                   SearchMoveList& list) const;

  // Leaf evaluations and nodes done by this worker so far.
  std::uint64_t evaluations() const { return evaluations_; }
  std::uint64_t nodes() const { return nodes_; }
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }

 private:
  // A node being searched: its window, and the best value and move found so far.
  struct Node {
    Node(const BitPosition& b, int s, int p, int d, int a, int bt)
        : position(b), side(s), ply(p), depth(d), alpha(a), beta(bt), original_alpha(a) {}
    const BitPosition& position;
    int side;
    int ply;
    int depth;
    int alpha;
    int beta;
    int original_alpha;
    int best = -WIN_SCORE;
    PackedMove best_move;
  };

  int leaf(const BitPosition& b, int side);
  int search(const BitPosition& b, int side, int ply, int depth, int alpha, int beta);
  bool search_inner(Node& node, PackedMove table_move_found);
  void search_frontier(Node& node, PackedMove table_move);
  GP_ALWAYS_INLINE bool bounds_decide(Node& node, bool bounded, int lower, int upper,
                                      int& passed_over, int& value);
  GP_ALWAYS_INLINE bool take_child_value(Node& node, const SearchMove& move, int value);
  GP_ALWAYS_INLINE bool legal_here(const BitPosition& b, int side, PackedMove wanted,
                                   SearchMove& move) const;
  // The moves a node tries before it lists its own: the table's move and the killer moves,
  // each once and only when legal there.
  struct FrontMoves {
    std::array<PackedMove, 3> candidate{};
    std::array<PackedMove, 3> tried{};
    int tried_count = 0;
    int next = 0;
    bool was_tried(PackedMove move) const {
      for (int k = 0; k < tried_count; ++k)
        if (tried[k] == move) return true;
      return false;
    }
  };
  FrontMoves front_moves(const Node& node, PackedMove table_move) const;
  GP_ALWAYS_INLINE bool next_front_move(const Node& node, FrontMoves& front,
                                        SearchMove& move) const;
  bool search_sorted_moves(Node& node, SearchMoveList& list, const FrontMoves& front);
  struct CommonReply;
  bool settled_by_common_reply(Node& node, CommonReply& common, const SearchMove& move);
  void look_for_common_reply(const Node& node, CommonReply& common) const;
  bool still_legal_after(const BitPosition& after_move, int side, const SearchMove& reply) const;

  bool try_move(Node& node, const SearchMove& move, bool first);
  GP_ALWAYS_INLINE SearchMove table_move(const BitPosition& b, int side, PackedMove move) const;
  void store(TranspositionTable& table, const PositionKey& key, const Node& node);
  void note_cut_off(const SearchMove& move, int side, int ply, int depth);
  void count_node();

  struct Killers {
    PackedMove first;
    PackedMove second;
  };

  const FastEvaluation& evaluation_;
  TranspositionTable& table_;
  static constexpr int kOwnTablePlies = 2;
  static constexpr int kOwnTableLog2Slots = 12;
  std::array<TranspositionTable, kOwnTablePlies> own_tables_;
  const std::atomic<bool>& stop_;
  SearchPollHook* poll_hook_ = nullptr;
  std::array<Killers, kMaxPly + 1> killers_{};
  // [side][from][to]: how often and how deep a move caused a cut-off.
  std::array<std::array<std::array<std::uint32_t, kBoardSquares>, kBoardSquares>, 3> history_{};
  std::uint64_t evaluations_ = 0;
  std::uint64_t nodes_ = 0;
};

}  // namespace gp
