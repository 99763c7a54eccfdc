// The UI context: every part that writes to the screen or reads the keyboard gets a Console by
// reference. It bundles the platform services, the text screen, the records the screen reads and
// changes, the random source, the events and the screen layer's own state (palette, saved cursor
// states, mouse state), and offers the few waiting and sound primitives everything else is built
// from.
//
// Waiting loops follow one pattern: each pass calls poll_key() (which runs the pending event
// handlers first) or dispatch(), and calls idle() when the pass found nothing, so the real
// program sleeps instead of spinning and the fake platform's virtual clock moves on. A loop
// ends when quitting() says so (a wait before a game has begun ends instead by the
// ShutdownRequest that the quit raises from inside its poll).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "rules/move_notation.h"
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
