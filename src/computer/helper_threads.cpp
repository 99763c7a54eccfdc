/*
 * One mutex guards the round number, the busy count and the quit flag: start_round() raises the
 * number and wakes the helpers, they work outside the lock, and the last to finish wakes
 * wait_round().
 */
#include "computer/helper_threads.h"

#include <utility>

namespace gp {

HelperThreads::HelperThreads(int count, std::function<void(int helper)> work)
    : work_(std::move(work)) {
  for (int i = 0; i < count; ++i) threads_.emplace_back([this, i] { run(i); });
}

HelperThreads::~HelperThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void HelperThreads::start_round() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++round_;
  busy_ = static_cast<int>(threads_.size());
  wake_.notify_all();
}

void HelperThreads::wait_round() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

void HelperThreads::run(int helper) {
  int seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing round numbers lets a helper that was not yet waiting when the round started
      // still find it.
      wake_.wait(lock, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
    }
    work_(helper);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) done_.notify_all();
  }
}

}  // namespace gp
