// Nodes below the root whose moves the search threads share (young brothers wait). A thread
// searches a node's first move alone; only then, and only while another thread has nothing to
// do, it opens the node's other moves to the idle threads: each thread that joins takes the
// next move not yet taken and searches it with a null window above the node's best value so
// far, as the node's owner would have done, so the node's value is the one a single thread
// finds. A cut-off found by any of them ends the node for all, and so does a cut-off at a
// shared node above it: every thread under a node that is cut off unwinds.
//
// A split point lives on its owner's stack: the owner closes it to newcomers when its moves
// are all taken, then waits for the threads still on it, helping meanwhile at nodes opened
// below it, and only then returns.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "computer/fast_search_worker.h"

namespace gp {

struct SplitPoint {
  SplitPoint(const BitPosition& b, Side s, int p, int d, int a, int bt, int best_so_far,
             PackedMove best_move_so_far, SplitPoint* above)
      : position(b),
        side(s),
        ply(p),
        depth(d),
        beta(bt),
        parent(above),
        alpha(a),
        best(best_so_far),
        best_move(best_move_so_far) {}

  // Whether the work at this node is to end: a cut-off here or at a shared node above.
  bool ended() const {
    for (const SplitPoint* p = this; p != nullptr; p = p->parent)
      if (p->cut_off.load(std::memory_order_relaxed)) return true;
    return false;
  }
  // Whether this node lies at or below `node`.
  bool lies_below(const SplitPoint* node) const {
    for (const SplitPoint* p = this; p != nullptr; p = p->parent)
      if (p == node) return true;
    return false;
  }

  // Fixed while the point is open.
  const BitPosition& position;
  const Side side;
  const int ply;
  const int depth;
  const int beta;
  SplitPoint* const parent;  // the split point its owner works under, if any

  // Guarded by mutex.
  std::mutex mutex;
  SearchMoveList moves;  // the moves not searched by the owner before the split, in order
  int next = 0;
  int alpha;
  int best;
  PackedMove best_move;
  bool best_by_joiner = false;  // then line holds what the joiner found below the best move
  PlyMoves line{};

  std::atomic<bool> cut_off{false};
  std::atomic<int> joiners{0};  // threads on it besides the owner
};

// The open split points of one search, and how many threads have nothing to do.
class SplitBoard {
 public:
  explicit SplitBoard(int threads) { open_.reserve(static_cast<std::size_t>(threads) * 8); }

  bool someone_idle() const { return idle_.load(std::memory_order_relaxed) > 0; }
  void note_idle(int change) { idle_.fetch_add(change, std::memory_order_relaxed); }

  void open(SplitPoint& point);
  // No thread joins the point after this.
  void close(SplitPoint& point);
  // Joins the open point with moves left and the most depth to search, of those lying below
  // `within` (any when null); null when there is none. The caller searches there and then
  // calls leave().
  SplitPoint* join(const SplitPoint* within);
  static void leave(SplitPoint& point) { point.joiners.fetch_sub(1, std::memory_order_release); }

 private:
  std::mutex mutex_;
  std::vector<SplitPoint*> open_;
  std::atomic<int> idle_{0};
};

}  // namespace gp
