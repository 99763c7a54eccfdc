// The assisted mode's state on the screen: whether it is on, and the last move of each side,
// which stays marked on the board until that side moves again. Off, nothing here is drawn or
// asked, so the faithful screens stay as they are.
#pragma once

#include <array>

#include "rules/position.h"

namespace gp {

// The last move of each side, as played.
struct MoveMarks {
  BySide<std::optional<Move>> last_move{};  // held once the side has moved
  Side newest_side = Side::Black;           // whose move came last: its marks are drawn on top
};

struct AssistState {
  bool on = false;
  MoveMarks marks;
  // Set by U at the move prompt: the shell takes moves back before the turn goes on.
  bool takeback_requested = false;
};

}  // namespace gp
