// The function-key and clock events. Fourteen key events (1..10 = F1..F10, 11 Up, 12 Left,
// 13 Right, 14 Down) and the one-second clock event (15) can each be bound to a handler and
// enabled or disabled. The events object owns the keyboard buffer: every key read from the
// platform goes through pump(), which takes the keys of enabled events out as pending events
// and keeps every other key, in order, as ordinary input for the program's input routines.
//
// Handlers run only inside dispatch_events(), which the program calls between any two steps of
// its own code (every polling loop calls it through Console::poll_key or Console::dispatch).
// A handler may itself wait for input and so call dispatch_events() again: other events then
// run nested inside it, but a handler is never re-entered for its own event. A repeat of that
// event meanwhile is remembered once and run after the handler returns; if the handler has
// disabled its own event, the repeated key is ordinary input instead.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace gp {

class Events {
 public:
  using Handler = std::function<void()>;
  using OutsideStopHandler = std::function<void(OutsideStop)>;

  static constexpr int kKeyEventCount = 14;
  static constexpr int kClockEvent = 15;
  // Key event numbers.
  static constexpr int kF1 = 1, kF2 = 2, kF3 = 3, kF4 = 4, kF5 = 5, kF6 = 6, kF7 = 7, kF8 = 8,
                       kF9 = 9, kF10 = 10, kUp = 11, kLeft = 12, kRight = 13, kDown = 14;

  Events(Platform& platform, const TextScreen& screen);

  // Binds a handler to event 1..15 (15 = the clock). An enabled event without a handler still
  // swallows its key (the Left and Right arrows have none). Binding leaves the enabled state.
  void set_handler(int event, Handler handler);
  void set_clock_handler(Handler handler) { set_handler(kClockEvent, std::move(handler)); }

  void enable_key(int event);   // 1..14
  void disable_key(int event);  // 1..14; the key is ordinary input while disabled
  bool key_enabled(int event) const;
  // The clock event fires once a second, counted from the moment it is enabled.
  void enable_clock();
  void disable_clock();
  bool clock_enabled() const;
  void disable_all();  // all 14 keys and the clock
  void enable_all();

  // Called once from dispatch_events when the platform first reports a stop asked for from
  // outside (SIGTERM, SIGINT, SIGHUP). The shell turns it into a confirmed quit.
  void set_outside_stop_handler(OutsideStopHandler handler);

  // Reads every waiting platform key: keys of enabled events become pending events, all
  // others are buffered as ordinary input.
  void pump();
  // Pumps, raises the clock event when a second has passed, runs the handlers of pending
  // events (each at most once per pending mark) and hands the screen to the platform's
  // throttled presenter.
  void dispatch_events();

  // The next ordinary key from the buffer ("" when none): one character, or character 0 and a
  // scan code. Does not pump; Console::poll_key dispatches first.
  std::string next_key();
  // Throws away the ordinary keys waiting (in the buffer and at the platform). Keys of enabled
  // events are still taken as events.
  void discard_keys();

  // The two-character key text of key event 1..14, and the event a key text belongs to
  // (0 when none).
  static std::string key_of_event(int event);
  static int event_of_key(std::string_view key);

 private:
  struct Slot {
    Handler handler;
    bool enabled = false;
    int pending = 0;  // presses still to handle
    bool running = false;
  };
  void raise_clock_event();
  void check_outside_stop();
  bool run_pending_handlers();

  Platform& platform_;
  const TextScreen& screen_;
  std::array<Slot, kClockEvent + 1> slots_{};  // slot 0 unused
  std::deque<std::string> buffer_;
  double next_clock_due_ = 0;
  OutsideStopHandler outside_stop_handler_;
  bool outside_stop_noticed_ = false;
};

}  // namespace gp
