#include "screen/events.h"

#include <algorithm>
#include <utility>

namespace gp {

namespace {

constexpr std::array<int, Events::kKeyEventCount + 1> kEventScanCodes{
    0,  scan::kF1,     scan::kF1 + 1, scan::kF1 + 2,  scan::kF1 + 3, scan::kF1 + 4,
    scan::kF1 + 5, scan::kF1 + 6, scan::kF1 + 7, scan::kF1 + 8, scan::kF10,
    scan::kUp, scan::kLeft, scan::kRight, scan::kDown};

bool is_key_event(int event) { return event >= 1 && event <= Events::kKeyEventCount; }

}  // namespace

Events::Events(Platform& platform, const TextScreen& screen)
    : platform_(platform), screen_(screen) {}

void Events::set_handler(int event, Handler handler) {
  if (event < 1 || event > kClockEvent) return;
  slots_[event].handler = std::move(handler);
}

void Events::enable_key(int event) {
  if (is_key_event(event)) slots_[event].enabled = true;
}

void Events::disable_key(int event) {
  if (is_key_event(event)) slots_[event].enabled = false;
}

bool Events::key_enabled(int event) const { return is_key_event(event) && slots_[event].enabled; }

void Events::enable_clock() {
  if (slots_[kClockEvent].enabled) return;
  slots_[kClockEvent].enabled = true;
  next_clock_due_ = platform_.clock().monotonic_seconds() + 1.0;
}

void Events::disable_clock() {
  slots_[kClockEvent].enabled = false;
  // A tick that came due while enabled but was not run yet is dropped: time spent with the
  // clock disabled is not counted.
  slots_[kClockEvent].pending = 0;
}

bool Events::clock_enabled() const { return slots_[kClockEvent].enabled; }

void Events::disable_all() {
  for (int e = 1; e <= kKeyEventCount; ++e) disable_key(e);
  disable_clock();
}

void Events::enable_all() {
  for (int e = 1; e <= kKeyEventCount; ++e) enable_key(e);
  enable_clock();
}

void Events::set_outside_stop_handler(OutsideStopHandler handler) {
  outside_stop_handler_ = std::move(handler);
}

std::string Events::key_of_event(int event) {
  if (!is_key_event(event)) return "";
  return extended_key(kEventScanCodes[event]);
}

int Events::event_of_key(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  const int code = static_cast<unsigned char>(key[1]);
  for (int e = 1; e <= kKeyEventCount; ++e) {
    if (kEventScanCodes[e] == code) return e;
  }
  return 0;
}

void Events::pump() {
  for (;;) {
    std::string key = platform_.keyboard().read_key();
    if (key.empty()) return;
    const int event = event_of_key(key);
    if (event != 0 && slots_[event].enabled) {
      // Every press counts, except that repeats arriving while the handler runs are
      // remembered once.
      Slot& slot = slots_[event];
      slot.pending = slot.running ? std::max(slot.pending, 1) : slot.pending + 1;
    } else {
      buffer_.push_back(std::move(key));
    }
  }
}

void Events::raise_clock_event() {
  Slot& clock = slots_[kClockEvent];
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
  const OutsideStop stop = platform_.outside_stop();
  if (stop == OutsideStop::kNone) return;
  outside_stop_noticed_ = true;
  if (outside_stop_handler_) outside_stop_handler_(stop);
}

// Runs one pending handler that is enabled and not running; true when one ran. Handlers may
// dispatch again inside, so the state is read afresh after every call.
bool Events::run_pending_handlers() {
  for (int e = 1; e <= kClockEvent; ++e) {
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

std::string Events::next_key() {
  if (buffer_.empty()) return "";
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

void Events::discard_keys() {
  pump();
  buffer_.clear();
}

}  // namespace gp
