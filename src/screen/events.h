// The function-key and clock events, and the one path every key and click takes.
//
// From the terminal to its handler:
//  1. The platform decodes the terminal's bytes into PC keys (Key) and raw mouse button
//     changes; it knows nothing of the game's screen.
//  2. pump() reads every waiting key and mouse change. While the terminal is too small to show
//     the screen, keys and clicks are thrown away unread (nobody can see what they would
//     answer); only F1 is kept, once, to open the quit box when the screen is back (if F1 is
//     enabled then), and Ctrl+C, which the notice offers as the way out, is a stop from
//     outside at once (a game under way is saved, as on a quit).
//  3. A button press on a cell that the click-key table names (the shell's function-key
//     legend) becomes that key, and its release is swallowed; other changes are kept for
//     mouse_state().
//  4. Ctrl+C is a second F1: while F1 is enabled it is the F1 event. While F1 is disabled it
//     is ordinary input, unless set_ctrl_c_stops() asked for it to count as a stop from
//     outside (before the match, where the quit box is not open yet).
//  5. An event key (kEventKeys) that is enabled becomes a pending event; every other key is
//     kept, in order, as ordinary input for next_key().
//  6. dispatch_events(), which the program calls between any two steps of its own code
//     (every polling loop calls it through Console::poll_key or Console::dispatch), first
//     hands a stop from outside (a signal) to its handler, then raises the clock event when a
//     second has passed, then runs the handlers of the pending events.
//
// A handler may itself wait for input and so call dispatch_events() again: other events then
// run nested inside it, but a handler is never re-entered for its own event. A repeat of that
// event meanwhile is remembered once and run after the handler returns; if the handler has
// disabled its own event, the repeated key is ordinary input instead.
#pragma once

#include <array>
#include <deque>
#include <functional>

#include "platform/keys.h"
#include "platform/platform.h"

namespace gp {

class Events {
 public:
  using Handler = std::function<void()>;
  using OutsideStopHandler = std::function<void(OutsideStop)>;
  // The key a click on the screen cell (row, col) stands for, or none.
  using ClickKeys = std::function<Key(int row, int col)>;

  // The keys that can be events, in the order their pending handlers run (the clock's last).
  static constexpr std::array<Key, 14> kEventKeys{
      key::kF1, key::kF2, key::kF3,  key::kF4, key::kF5,   key::kF6,    key::kF7,
      key::kF8, key::kF9, key::kF10, key::kUp, key::kLeft, key::kRight, key::kDown};

  Events(Platform& platform, const TextScreen& screen);

  // Binds a handler to an event key (any other key is ignored). An enabled event without a
  // handler still swallows its key (the Left and Right arrows have none). Binding leaves the
  // enabled state.
  void set_handler(Key key, Handler handler);
  void set_clock_handler(Handler handler);

  // For event keys only; a disabled event key is ordinary input.
  void enable_key(Key key);
  void disable_key(Key key);
  bool key_enabled(Key key) const;
  // The clock event fires once a second, counted from the moment it is enabled.
  void enable_clock();
  void disable_clock();
  bool clock_enabled() const;
  void disable_all();  // all the event keys and the clock
  void enable_all();

  // Called once from dispatch_events when the platform first reports a stop asked for from
  // outside (SIGTERM, SIGINT, SIGHUP, ...), or when Ctrl+C counts as one. The shell turns it
  // into a confirmed quit.
  void set_outside_stop_handler(OutsideStopHandler handler);
  // Whether that stop has come (it stays so).
  bool outside_stop_noticed() const { return outside_stop_noticed_; }
  // Whether Ctrl+C while F1 is disabled counts as a stop from outside (off at first).
  void set_ctrl_c_stops(bool stops) { ctrl_c_stops_ = stops; }
  // The table that turns a click into a key (none at first: every click is a click).
  void set_click_keys(ClickKeys click_keys) { click_keys_ = std::move(click_keys); }

  // Reads every waiting key and mouse change (steps 2 to 5 above).
  void pump();
  // Pumps, hands on a stop from outside, raises the clock event when a second has passed,
  // runs the handlers of pending events (each at most once per pending mark) and hands the
  // screen to the platform's throttled presenter.
  void dispatch_events();

  // The next ordinary key from the buffer (none when none). Does not pump; Console::poll_key
  // dispatches first.
  Key next_key();
  // Throws away the ordinary keys waiting (in the buffer and at the platform). Keys of enabled
  // events are still taken as events.
  void discard_keys();

  // The mouse as the program sees it: the next button change not taken as a key, or the last
  // one when none is waiting (one change per call, so a press is seen even when its release
  // came with it). Pumps first.
  MouseState mouse_state();
  // Forgets the mouse changes waiting; the mouse is at the position given (after a reset).
  void reset_mouse(MouseState position);

  // Whether the key is one of kEventKeys.
  static bool is_event_key(Key key);

 private:
  struct Slot {
    Handler handler;
    bool enabled = false;
    int pending = 0;  // presses still to handle
    bool running = false;
  };
  static constexpr std::size_t kClockSlot = kEventKeys.size();
  // The place of a key in kEventKeys (its size for any other key), and its slot (nullptr for
  // any other key).
  static std::size_t index_of(Key key);
  Slot* slot_of(Key key);
  void pump_keys();
  void pump_mouse();
  void take_key(Key key);
  void take_mouse_change(const MouseState& now);
  void raise_clock_event();
  void check_outside_stop();
  bool run_pending_handlers();

  Platform& platform_;
  const TextScreen& screen_;
  std::array<Slot, kClockSlot + 1> slots_{};  // one per event key, then the clock's
  std::deque<Key> buffer_;
  double next_clock_due_ = 0;
  OutsideStopHandler outside_stop_handler_;
  bool outside_stop_noticed_ = false;
  bool ctrl_c_stops_ = false;
  bool ctrl_c_stop_pending_ = false;
  bool quit_key_held_ = false;  // F1 pressed while the screen was hidden
  ClickKeys click_keys_;
  MouseState device_mouse_ = MouseDevice::kResetPosition;  // as the device last reported it
  MouseState mouse_ = MouseDevice::kResetPosition;         // as the program sees it
  std::deque<MouseState> mouse_changes_;
  bool last_change_is_move_ = false;  // the newest waiting change moved the pointer only
  int swallowed_buttons_ = 0;         // buttons whose press was a key or came while hidden
};

}  // namespace gp
