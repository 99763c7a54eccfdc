#include "screen/events.h"

#include <algorithm>
#include <utility>

namespace gp {

namespace {

constexpr int kPixelsPerCell = 8;

}  // namespace

Events::Events(Platform& platform, const TextScreen& screen)
    : platform_(platform), screen_(screen) {}

std::size_t Events::index_of(Key key) {
  return static_cast<std::size_t>(std::ranges::find(kEventKeys, key) - kEventKeys.begin());
}

bool Events::is_event_key(Key key) { return index_of(key) < kEventKeys.size(); }

Events::Slot* Events::slot_of(Key key) {
  return is_event_key(key) ? &slots_[index_of(key)] : nullptr;
}

void Events::set_handler(Key key, Handler handler) {
  if (Slot* slot = slot_of(key)) slot->handler = std::move(handler);
}

void Events::set_clock_handler(Handler handler) { slots_[kClockSlot].handler = std::move(handler); }

void Events::enable_key(Key key) {
  if (Slot* slot = slot_of(key)) slot->enabled = true;
}

void Events::disable_key(Key key) {
  if (Slot* slot = slot_of(key)) slot->enabled = false;
}

bool Events::key_enabled(Key key) const {
  return is_event_key(key) && slots_[index_of(key)].enabled;
}

void Events::enable_clock() {
  if (slots_[kClockSlot].enabled) return;
  slots_[kClockSlot].enabled = true;
  next_clock_due_ = platform_.clock().monotonic_seconds() + 1.0;
}

void Events::disable_clock() {
  slots_[kClockSlot].enabled = false;
  // A tick that came due while enabled but was not run yet is dropped: time spent with the
  // clock disabled is not counted.
  slots_[kClockSlot].pending = 0;
}

bool Events::clock_enabled() const { return slots_[kClockSlot].enabled; }

void Events::disable_all() {
  for (const Key key : kEventKeys) disable_key(key);
  disable_clock();
}

void Events::enable_all() {
  for (const Key key : kEventKeys) enable_key(key);
  enable_clock();
}

void Events::set_outside_stop_handler(OutsideStopHandler handler) {
  outside_stop_handler_ = std::move(handler);
}

void Events::pump() {
  if (quit_key_held_ && platform_.screen_visible()) {
    quit_key_held_ = false;
    if (key_enabled(key::kF1)) take_key(key::kF1);
  }
  pump_keys();
  pump_mouse();
}

void Events::pump_keys() {
  for (;;) {
    const Key key = platform_.keyboard().read_key();
    if (key.empty()) return;
    if (platform_.screen_visible()) {
      take_key(key);
    } else if (key == key::kCtrlC) {
      ctrl_c_stop_pending_ = true;  // the notice's way out: an interrupt, as the signal would be
    } else if (key == key::kF1) {
      quit_key_held_ = true;  // the quit box opens once it can be seen
    }
  }
}

void Events::take_key(Key key) {
  if (key == key::kCtrlC) {
    if (key_enabled(key::kF1)) {
      key = key::kF1;
    } else if (ctrl_c_stops_) {
      ctrl_c_stop_pending_ = true;
      return;
    }
  }
  if (Slot* event = slot_of(key); event != nullptr && event->enabled) {
    // Every press counts, except that repeats arriving while the handler runs are
    // remembered once.
    Slot& slot = *event;
    slot.pending = slot.running ? std::max(slot.pending, 1) : slot.pending + 1;
  } else {
    buffer_.push_back(key);
  }
}

void Events::pump_mouse() {
  for (;;) {
    const MouseState now = platform_.mouse().state();
    if (now == device_mouse_) return;
    take_mouse_change(now);
    device_mouse_ = now;
  }
}

void Events::take_mouse_change(const MouseState& now) {
  const int pressed = now.buttons & ~device_mouse_.buttons;
  const int released = device_mouse_.buttons & ~now.buttons;
  if (pressed != 0) {
    const int row = now.y / kPixelsPerCell + 1;
    const int col = now.x / kPixelsPerCell + 1;
    if (!platform_.screen_visible()) {
      swallowed_buttons_ |= pressed;
    } else if (const Key key = click_keys_ ? click_keys_(row, col) : key::kNone; !key.empty()) {
      platform_.log().write("mouse", "legend click: " + describe_key(key));
      swallowed_buttons_ |= pressed;
      take_key(key);
    }
  }
  const int seen_changes = (pressed | released) & ~swallowed_buttons_;
  swallowed_buttons_ &= ~released;
  // A change of swallowed buttons only is no change for the program.
  if ((pressed | released) != 0 && seen_changes == 0) return;
  MouseState seen = now;
  seen.buttons &= ~swallowed_buttons_;
  // Moves with no button change only say where the pointer is now: one waiting is enough.
  const bool move = (pressed | released) == 0;
  if (move && last_change_is_move_ && !mouse_changes_.empty()) {
    mouse_changes_.back() = seen;
  } else {
    mouse_changes_.push_back(seen);
  }
  last_change_is_move_ = move;
}

MouseState Events::mouse_state() {
  pump();
  if (!mouse_changes_.empty()) {
    mouse_ = mouse_changes_.front();
    mouse_changes_.pop_front();
  }
  return mouse_;
}

void Events::reset_mouse(MouseState position) {
  mouse_changes_.clear();
  last_change_is_move_ = false;
  swallowed_buttons_ = 0;
  device_mouse_ = mouse_ = position;
}

void Events::raise_clock_event() {
  Slot& clock = slots_[kClockSlot];
  if (!clock.enabled) return;
  const double now = platform_.clock().monotonic_seconds();
  if (now < next_clock_due_) return;
  clock.pending = 1;
  next_clock_due_ += 1.0;
  // After a long step without dispatching, the missed seconds are not made up in a burst.
  if (next_clock_due_ <= now) next_clock_due_ = now + 1.0;
}

void Events::check_outside_stop() {
  if (outside_stop_noticed_) return;
  OutsideStop stop = platform_.outside_stop();
  if (stop == OutsideStop::kNone && ctrl_c_stop_pending_) stop = OutsideStop::kTerminate;
  if (stop == OutsideStop::kNone) return;
  outside_stop_noticed_ = true;
  if (outside_stop_handler_) outside_stop_handler_(stop);
}

// Runs one pending handler that is enabled and not running; true when one ran. Handlers may
// dispatch again inside, so the state is read afresh after every call.
bool Events::run_pending_handlers() {
  for (std::size_t e = 0; e <= kClockSlot; ++e) {
    Slot& slot = slots_[e];
    if (slot.pending == 0 || !slot.enabled || slot.running) continue;
    --slot.pending;
    if (!slot.handler) continue;  // an enabled key without a handler is swallowed
    slot.running = true;
    Handler handler = slot.handler;  // a handler may rebind itself while running
    handler();
    slots_[e].running = false;
    return true;
  }
  return false;
}

void Events::dispatch_events() {
  pump();
  check_outside_stop();
  raise_clock_event();
  while (run_pending_handlers()) {
    pump();
    raise_clock_event();
  }
  platform_.present(screen_);
}

Key Events::next_key() {
  if (buffer_.empty()) return key::kNone;
  const Key key = buffer_.front();
  buffer_.pop_front();
  return key;
}

void Events::discard_keys() {
  pump();
  buffer_.clear();
}

}  // namespace gp
