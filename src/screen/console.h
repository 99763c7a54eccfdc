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
#include "screen/events.h"
#include "screen/mouse.h"
#include "screen/palette.h"
#include "screen/screen_records.h"

namespace gp {

// A remembered cursor position and current colours (see save_cursor_state).
struct CursorState {
  int row = 1;
  int col = 1;
  int fg = 7;
  int bg = 0;
};

class Console {
 public:
  Console(Platform& platform, TextScreen& screen, const ScreenRecords& records, Random& random,
          Events& events);
  Console(Platform& platform, TextScreen& screen, ScreenState& state, Random& random,
          Events& events)
      : Console(platform, screen, screen_records(state), random, events) {}

  Platform& platform() { return platform_; }
  TextScreen& screen() { return screen_; }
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
  Random& random() { return random_; }
  Events& events() { return events_; }
  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }
  MouseInfo& mouse() { return mouse_; }
  // The board as drawn: its size and where White's home row is.
  BoardOrientation board_orientation() const {
    return {records_.setup.board_rows, records_.setup.board_cols,
            records_.display.white_home_at_bottom};
  }
  // The stack of save_cursor_state / restore_cursor_state.
  std::vector<CursorState>& saved_cursor_states() { return saved_cursor_states_; }

  // Runs the pending event handlers, then returns the next ordinary key (none when none is
  // waiting). Letters keep their case.
  Key poll_key();
  // Runs the pending event handlers without reading a key (for loops that wait on the mouse
  // or on the clock only).
  void dispatch();
  // Throws away the ordinary keys that are waiting.
  void discard_keys();
  // Whether a wait should end at once: a quit was confirmed, or asked for from outside (a
  // signal, a hang-up). Nobody may be left to answer, and the program acts on the quit as soon
  // as the wait gives way. Every loop that waits for a key, a click or the clock checks it.
  bool quitting() const { return records_.turn.quit_requested || records_.display.hung_up; }
  // Called when a pass of a waiting loop found nothing: flushes the screen and waits a little.
  void idle();
  // Copies the screen to the terminal (throttled by the platform).
  void flush();

  // A tone followed by the short 0.1-tick rest that separates it from what follows.
  // Only while sound_on.
  void beep(double freq, double ticks);
  // A bare tone (frequency 0 is a rest) of ticks clock ticks. Only while sound_on.
  void tone(double freq, double ticks);
  // A tune in the PC music-string notation, played from the background queue. Only while
  // sound_on.
  void play(std::string_view music);
  // Waits (running events) until the background tune queue is empty, so that keys pressed
  // during a sound are not taken as answers.
  void wait_tunes();

  // Time of day in seconds since midnight, at clock-tick resolution.
  double time_of_day();

  // One line for a screen reader (platform/narration.h); nothing changes on the screen.
  void narrate(std::string_view line) { platform_.narration().say(line); }
  bool narrating() { return platform_.narration().active(); }

 private:
  Platform& platform_;
  TextScreen& screen_;
  ScreenRecords records_;
  Random& random_;
  Events& events_;
  Palette palette_;
  MouseInfo mouse_;
  std::vector<CursorState> saved_cursor_states_;
};

}  // namespace gp
