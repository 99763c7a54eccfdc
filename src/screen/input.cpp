/*
 * Gates each sound request on the sound setting, and drains the tune queue while event handlers
 * keep running.
 */
#include "screen/input.h"

namespace gp {

Key Input::poll_key() {
  events_.dispatch_events();
  return events_.next_key();
}

void Speaker::beep(double freq, double ticks) {
  if (!sound_on()) return;
  sound_.tone(freq, ticks);
  sound_.tone(0, 0.1);
}

void Speaker::tone(double freq, double ticks) {
  if (sound_on()) sound_.tone(freq, ticks);
}

void Speaker::play(std::string_view music) {
  if (sound_on()) sound_.play(music);
}

void Speaker::wait_tunes() {
  for (;;) {
    input_.dispatch();
    // Tested after the dispatch, so a quit raised by a handler ends the wait in this pass.
    if (sound_.queue_length() <= 0 || input_.quitting()) return;
    input_.idle();
  }
}

}  // namespace gp
