// The items of one round of shared-out search work (root moves, or the replies to the first
// root move), handed to the threads one at a time. When the threads also share nodes below the
// root (split_points.h), a thread that finds no item left to start is told to wait: it helps at
// those nodes until an item is free or the round is over. Otherwise it joins an item that
// another thread is still searching, instead of waiting idle: both search the same subtree and
// share what they find through the table, so each finishes it sooner, and the first to finish
// has the others abandon it. Either one's result is exact.
//
// With `first_alone`, item 0 must be done before any other is handed out (its value sets the
// window of the rest); meanwhile every thread that asks joins it, or waits.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace gp {

class SharedWork {
 public:
  static constexpr int kNone = -1;
  static constexpr int kWait = -2;

  enum class WhenNoneLeft { kJoin, kWait };

  // `abandoned[w]` is the flag that worker w's search watches: raised, its search unwinds and
  // its result is not taken.
  SharedWork(std::vector<std::atomic<bool>*> abandoned, WhenNoneLeft when_none_left);

  void start(int count, bool first_alone);
  // The next item for worker w: one not started yet, else one still under way (the one the
  // fewest threads search) or kWait, else kNone when every item is done. The worker's
  // abandoned flag is lowered for the item it gets.
  int take(int w);
  // Whether take() would now give something else than kWait.
  bool waiting_over();
  bool all_done();
  // Worker w has finished its item; `completed` when its search ran to the end (not stopped
  // or abandoned). A completed item is done, and every other thread on it is abandoned. The
  // worker's own flag is lowered.
  void finish(int w, int item, bool completed);

 private:
  int least_searched_unfinished() const;
  int next_locked();

  std::mutex mutex_;
  std::vector<std::atomic<bool>*> abandoned_;
  std::vector<int> item_of_;    // by worker; kNone when idle
  std::vector<char> done_;      // by item
  std::vector<int> searchers_;  // by item
  int next_ = 0;
  bool first_alone_ = false;
  WhenNoneLeft when_none_left_;
};

}  // namespace gp
