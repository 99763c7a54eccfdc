// A fixed set of threads that each run the same piece of work once per round: the search
// starts a round at every iteration (the helpers search at the nodes below the root that are
// shared, split_points.h) and waits for every helper to finish it. The threads live as long as the
// pool, so a search starts them once and not at every iteration.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gp {

class HelperThreads {
 public:
  // `work(helper)` is run by helper 0 .. count - 1 at every round.
  HelperThreads(int count, std::function<void(int helper)> work);
  // Asks the helpers to end and joins them; a round under way is finished first.
  ~HelperThreads();
  HelperThreads(const HelperThreads&) = delete;
  HelperThreads& operator=(const HelperThreads&) = delete;

  // Lets every helper run its work once.
  void start_round();
  // Waits until every helper has finished the round started last.
  void wait_round();

 private:
  void run(int helper);

  std::function<void(int)> work_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  int round_ = 0;
  int busy_ = 0;
  bool quit_ = false;
};

}  // namespace gp
