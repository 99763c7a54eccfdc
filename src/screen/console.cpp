#include "screen/console.h"

namespace gp {

Console::Console(Platform& platform, TextScreen& screen, const ScreenRecords& records,
                 Random& random, Events& events)
    : platform_(platform),
      screen_(screen),
      records_(records),
      random_(random),
      events_(events),
      palette_(Palette::for_display(records.display.colour_display)) {}

Key Console::poll_key() {
  events_.dispatch_events();
  return events_.next_key();
}

void Console::dispatch() { events_.dispatch_events(); }

void Console::discard_keys() { events_.discard_keys(); }

void Console::idle() { platform_.idle(screen_); }

void Console::flush() { platform_.present(screen_); }

void Console::beep(double freq, double ticks) {
  if (!records_.display.sound_on) return;
  platform_.sound().tone(freq, ticks);
  platform_.sound().tone(0, 0.1);
}

void Console::tone(double freq, double ticks) {
  if (records_.display.sound_on) platform_.sound().tone(freq, ticks);
}

void Console::play(std::string_view music) {
  if (records_.display.sound_on) platform_.sound().play(music);
}

void Console::wait_tunes() {
  for (;;) {
    events_.dispatch_events();
    if (platform_.sound().queue_length() <= 0 || quitting()) return;
    idle();
  }
}

double Console::time_of_day() { return platform_.clock().seconds_since_midnight(); }

}  // namespace gp
