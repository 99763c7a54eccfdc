#include "computer/split_points.h"

#include <algorithm>

namespace gp {

void SplitBoard::open(SplitPoint& point) {
  std::lock_guard<std::mutex> lock(mutex_);
  open_.push_back(&point);
}

void SplitBoard::close(SplitPoint& point) {
  std::lock_guard<std::mutex> lock(mutex_);
  open_.erase(std::find(open_.begin(), open_.end(), &point));
}

SplitPoint* SplitBoard::join(const SplitPoint* within) {
  std::lock_guard<std::mutex> lock(mutex_);
  SplitPoint* chosen = nullptr;
  for (SplitPoint* point : open_) {
    if ((chosen != nullptr && point->depth <= chosen->depth) ||
        (within != nullptr && !point->lies_below(within)) || point->ended())
      continue;
    std::lock_guard<std::mutex> point_lock(point->mutex);
    if (point->next < point->moves.count) chosen = point;
  }
  // Counted while the board is locked: the owner closes the point before it waits for its
  // joiners to leave, so none comes after it has stopped waiting.
  if (chosen != nullptr) chosen->joiners.fetch_add(1, std::memory_order_relaxed);
  return chosen;
}

}  // namespace gp
