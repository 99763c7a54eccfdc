/*
 * Hands out item numbers to workers and tracks who searches what, all under one mutex. A round
 * begins with start(); each worker then alternates take() and finish(), and the first completed
 * search of an item raises the flags of the others still on it. take(), waiting_over() and
 * all_done() share one decision, next_locked(), which expects the mutex to be held already.
 */
#include "computer/shared_work.h"

#include <cstddef>
#include <utility>

namespace gp {

SharedWork::SharedWork(std::vector<std::atomic<bool>*> abandoned, WhenNoneLeft when_none_left)
    : abandoned_(std::move(abandoned)),
      item_of_(abandoned_.size(), kNone),
      when_none_left_(when_none_left) {}

// No worker may still hold an item here: the counts restart at 0, so a late finish() would take
// one below zero.
void SharedWork::start(int count, bool first_alone) {
  std::lock_guard<std::mutex> lock(mutex_);
  done_.assign(static_cast<std::size_t>(count), 0);
  searchers_.assign(static_cast<std::size_t>(count), 0);
  item_of_.assign(abandoned_.size(), kNone);
  next_ = 0;
  first_alone_ = first_alone;
}

int SharedWork::take(int w) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto worker = static_cast<std::size_t>(w);
  const int item = next_locked();
  if (item == kWait) return kWait;
  // Only a fresh item advances next_. With item 0 pending and next_ at 1, a joiner gets 0 and
  // next_ stays 1.
  if (item >= 0 && item == next_) ++next_;
  item_of_[worker] = item;
  abandoned_[worker]->store(false, std::memory_order_relaxed);
  if (item != kNone) ++searchers_[static_cast<std::size_t>(item)];
  return item;
}

void SharedWork::finish(int w, int item, bool completed) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = static_cast<std::size_t>(item);
  item_of_[static_cast<std::size_t>(w)] = kNone;
  // Between items the flag is down: only a thread on an item can be abandoned.
  abandoned_[static_cast<std::size_t>(w)]->store(false, std::memory_order_relaxed);
  --searchers_[it];
  if (!completed || done_[it]) return;
  done_[it] = 1;
  // The finisher's own entry is already kNone, so it never abandons itself.
  for (std::size_t other = 0; other < item_of_.size(); ++other)
    if (item_of_[other] == item) abandoned_[other]->store(true, std::memory_order_relaxed);
}

bool SharedWork::waiting_over() {
  std::lock_guard<std::mutex> lock(mutex_);
  return next_locked() != kWait;
}

bool SharedWork::all_done() {
  std::lock_guard<std::mutex> lock(mutex_);
  return next_locked() == kNone;
}

// What take() hands out, without taking it.
int SharedWork::next_locked() {
  const bool first_pending = first_alone_ && !done_.empty() && !done_[0];
  int under_way = kNone;
  if (first_pending && next_ > 0)
    under_way = 0;
  else if (next_ < static_cast<int>(done_.size()))
    return next_;
  else
    under_way = least_searched_unfinished();
  if (under_way == kNone || when_none_left_ == WhenNoneLeft::kJoin) return under_way;
  return kWait;
}

int SharedWork::least_searched_unfinished() const {
  int best = kNone;
  for (int i = 0; i < static_cast<int>(done_.size()); ++i) {
    const auto it = static_cast<std::size_t>(i);
    // An unfinished item that nobody searches any more is passed over. Ties go to the lowest
    // index: counts 2, 1, 1 give item 1.
    if (done_[it] || searchers_[it] == 0) continue;
    if (best == kNone || searchers_[it] < searchers_[static_cast<std::size_t>(best)]) best = i;
  }
  return best;
}

}  // namespace gp
