// The worker's part in sharing a node's moves with idle threads (split_points.h).
#include <chrono>
#include <thread>

#include "computer/fast_search_worker.h"
#include "computer/split_points.h"

namespace gp {

namespace {

// How often a main thread with nothing to search polls, as it does every so many nodes when it
// searches.
constexpr std::int64_t kIdlePollNanoseconds = 1'000'000;
constexpr std::int64_t kIdleSleepAfterNanoseconds = 5'000'000;

std::int64_t now_nanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The worker's part at a split point, restored however the worker leaves it: a poll of the
// main thread may throw from deep inside (the program is left), and the threads on a point
// must be gone before the point is.
class AtSplitPoint {
 public:
  AtSplitPoint(SplitPoint*& current, SplitPoint& point) : current_(current), above_(current) {
    current_ = &point;
  }
  ~AtSplitPoint() { current_ = above_; }
  AtSplitPoint(const AtSplitPoint&) = delete;
  AtSplitPoint& operator=(const AtSplitPoint&) = delete;

 private:
  SplitPoint*& current_;
  SplitPoint* const above_;
};

class OwnedSplitPoint {
 public:
  OwnedSplitPoint(SplitBoard& board, SplitPoint& point) : board_(board), point_(point) {
    board_.open(point_);
  }
  void close() {
    board_.close(point_);
    open_ = false;
  }
  // Left without waiting for the joiners (by an exception): they are told to unwind.
  ~OwnedSplitPoint() {
    if (open_) close();
    if (point_.joiners.load(std::memory_order_acquire) == 0) return;
    point_.cut_off.store(true, std::memory_order_relaxed);
    while (point_.joiners.load(std::memory_order_acquire) > 0) std::this_thread::yield();
  }
  OwnedSplitPoint(const OwnedSplitPoint&) = delete;
  OwnedSplitPoint& operator=(const OwnedSplitPoint&) = delete;

 private:
  SplitBoard& board_;
  SplitPoint& point_;
  bool open_ = true;
};

class JoinedSplitPoint {
 public:
  explicit JoinedSplitPoint(SplitPoint& point) : point_(point) {}
  ~JoinedSplitPoint() { SplitBoard::leave(point_); }
  JoinedSplitPoint(const JoinedSplitPoint&) = delete;
  JoinedSplitPoint& operator=(const JoinedSplitPoint&) = delete;

 private:
  SplitPoint& point_;
};

}  // namespace

void FastSearchWorker::share_nodes(SplitBoard& board, int min_depth) {
  splits_ = &board;
  min_split_depth_ = min_depth;
}

bool FastSearchWorker::split_ended() const { return current_split_->ended(); }

// Worth sharing: enough plies left that a move's search outweighs the sharing, and a thread
// that would take it.
bool FastSearchWorker::may_split(const Node& node) const {
  return splits_ != nullptr && node.depth >= min_split_depth_ && splits_->someone_idle();
}

// The node's moves from the k-th on are shared out; its first move has been searched. True on
// a cut-off, as search_sorted_moves.
bool FastSearchWorker::search_split(Node& node, MoveOrdering::RankedMoves& ranked, int k) {
  SplitPoint point(node.position, node.side, node.ply, node.depth, node.alpha, node.beta, node.best,
                   node.best_move, current_split_);
  for (int i = k; i < ranked.count(); ++i) point.moves.move[point.moves.count++] = ranked.next(i);
  {
    const AtSplitPoint at(current_split_, point);
    OwnedSplitPoint owned(*splits_, point);
    search_split_moves(point, false);
    owned.close();
    help_below(&point, [&] { return point.joiners.load(std::memory_order_acquire) == 0; });
  }
  // Every joiner has left: what they wrote is ours to read.
  node.best = point.best;
  node.best_move = point.best_move;
  node.alpha = point.alpha;
  if (point.best_by_joiner)
    for (int p = node.ply + 1; p < kSearchPlies; ++p)
      last_best_moves_[static_cast<std::size_t>(p)] = point.line[static_cast<std::size_t>(p)];
  return point.cut_off.load(std::memory_order_relaxed);
}

// Takes the point's moves one at a time until none is left or its search ends. Each gets a
// null window above the best value so far, and a second search when it fails high inside the
// window, as try_move gives a move after the first.
void FastSearchWorker::search_split_moves(SplitPoint& point, bool joined) {
  const Side opp = opponent(point.side);
  const auto alpha_now = [&] {
    std::lock_guard<std::mutex> lock(point.mutex);
    return point.alpha;
  };
  for (;;) {
    SearchMove move{};
    int alpha = 0;
    {
      std::lock_guard<std::mutex> lock(point.mutex);
      if (point.next >= point.moves.count) return;
      move = point.moves.move[point.next++];
      alpha = point.alpha;
    }
    if (stopped()) return;
    count_node();
    const BitPosition child = apply_move(point.position, point.side, move);
    const int value = evaluation_.goal_scored(child)
                          ? -leaf(child, opp)
                          : null_window_value(child, opp, point.ply + 1, point.depth - 1, alpha,
                                              point.beta, alpha_now);
    if (stopped() || offer_at_split(point, move, value, joined)) return;
  }
}

// A move's value at the point, which takes it when it is the best so far; true on a cut-off.
bool FastSearchWorker::offer_at_split(SplitPoint& point, const SearchMove& move, int value,
                                      bool joined) {
  std::lock_guard<std::mutex> lock(point.mutex);
  if (value <= point.best) return false;
  point.best = value;
  point.best_move = move.packed();
  point.best_by_joiner = joined;
  if (joined) point.line = last_best_moves_;
  if (value > point.alpha) point.alpha = value;
  if (value < point.beta) return false;
  point.cut_off.store(true, std::memory_order_relaxed);
  ordering_.note_cut_off(move, point.side, point.ply, point.depth);
  return true;
}

void FastSearchWorker::help_at(SplitPoint& point) {
  const JoinedSplitPoint joined(point);  // left last
  const AtSplitPoint at(current_split_, point);
  search_split_moves(point, true);
}

void FastSearchWorker::help_until(const std::function<bool()>& done) { help_below(nullptr, done); }

// Counted idle meanwhile, so that the threads searching split their nodes for this one. Only
// `done()` ends it, also after a stop: an owner must not leave its split point before the
// threads on it, which unwind at once after a stop.
void FastSearchWorker::help_below(const SplitPoint* within, const std::function<bool()>& done) {
  if (done()) return;
  splits_->note_idle(1);
  std::int64_t idle_since = 0;
  while (!done()) {
    SplitPoint* point = splits_->join(within);
    if (point == nullptr) {
      if (idle_since == 0) idle_since = now_nanoseconds();
      pause_idle(idle_since);
      continue;
    }
    idle_since = 0;
    splits_->note_idle(-1);
    help_at(*point);
    splits_->note_idle(1);
  }
  splits_->note_idle(-1);
}

// A thread idle for long (the main thread waits for an answer inside a poll, say) sleeps in
// short steps instead of keeping its core busy; a short wait only yields, so that a node
// offered is taken at once.
void FastSearchWorker::pause_idle(std::int64_t idle_since) {
  const std::int64_t now = now_nanoseconds();
  if (poll_hook_ != nullptr && now - last_idle_poll_ >= kIdlePollNanoseconds) {
    last_idle_poll_ = now;
    poll_hook_->poll();
  }
  if (now - idle_since < kIdleSleepAfterNanoseconds)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace gp
