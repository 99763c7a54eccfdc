// The whole UI context, for the few parts that need nearly all of it (move entry, the console's
// side of the computer player, the game shell): the platform, the records the screen reads and
// changes, the random source, and the two parts every other screen function takes on its own,
// the Canvas it draws on (screen/canvas.h) and the Input it waits on, with its Speaker
// (screen/input.h, which also tells how a waiting loop goes). A function that only draws takes
// console.canvas(); a question takes console.canvas() and console.input() and the records it
// reads or changes.
#pragma once

#include "platform/platform.h"
#include "platform/text_screen.h"
#include "rules/random.h"
#include "screen/canvas.h"
#include "screen/events.h"
#include "screen/input.h"
#include "screen/screen_records.h"

namespace gp {

class Console {
 public:
  Console(Platform& platform, TextScreen& screen, const ScreenRecords& records, Random& random,
          Events& events);
  Console(Platform& platform, TextScreen& screen, ScreenState& state, Random& random,
          Events& events)
      : Console(platform, screen, screen_records(state), random, events) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The parts, for the functions that need no more than one of them.
  Canvas& canvas() { return canvas_; }
  Input& input() { return input_; }
  Speaker& speaker() { return input_.speaker(); }

  Platform& platform() { return platform_; }
  GameSetup& setup() { return records_.setup; }
  GameRecord& game() { return records_.game; }
  TurnState& turn() { return records_.turn; }
  PlayerSettings& players() { return records_.players; }
  DisplaySettings& display() { return records_.display; }
  AssistState& assist() { return records_.assist; }
  const GameSetup& setup() const { return records_.setup; }
  const GameRecord& game() const { return records_.game; }
  const TurnState& turn() const { return records_.turn; }
  const PlayerSettings& players() const { return records_.players; }
  const DisplaySettings& display() const { return records_.display; }
  const AssistState& assist() const { return records_.assist; }
  const ScreenRecords& records() const { return records_; }
  Random& random() { return random_; }

 private:
  Platform& platform_;
  ScreenRecords records_;
  Random& random_;
  Canvas canvas_;
  Input input_;
};

}  // namespace gp
