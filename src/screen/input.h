// What waiting for the user needs: the events (and through them the platform's keys), the
// mouse, the clock, and whether a wait should end at once; with the sound primitives in a
// small part of their own (Speaker), since a question beeps and waits until its tone has
// played. A part that asks a question takes a Canvas (to draw it) and an Input (to wait for
// the answer).
//
// Waiting loops follow one pattern: each pass calls poll_key() (which runs the pending event
// handlers first) or dispatch(), and calls idle() when the pass found nothing, so the real
// program sleeps instead of spinning and the fake platform's virtual clock moves on. A loop
// ends when quitting() says so (a wait before a game has begun ends instead by the
// ShutdownRequest that the quit raises from inside its poll).
#pragma once

#include <string_view>

#include "computer/turn_state.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "screen/display_settings.h"
#include "screen/events.h"
#include "screen/mouse.h"

namespace gp {

class Input;

// The speaker: tones and tunes, silent while sound is off.
class Speaker {
 public:
  Speaker(Sound& sound, const DisplaySettings& display, Input& input)
      : sound_(sound), display_(display), input_(input) {}

  bool sound_on() const { return display_.sound_on; }
  // A tone followed by the short 0.1-tick rest that separates it from what follows.
  void beep(double freq, double ticks);
  // A bare tone (frequency 0 is a rest) of ticks clock ticks.
  void tone(double freq, double ticks);
  // A tune in the PC music-string notation, played from the background queue.
  void play(std::string_view music);
  // Waits (running events) until the background tune queue is empty, so that keys pressed
  // during a sound are not taken as answers.
  void wait_tunes();

 private:
  Sound& sound_;
  const DisplaySettings& display_;
  Input& input_;
};

class Input {
 public:
  // The screen is only handed to the platform, which shows it while the program waits.
  Input(Platform& platform, const TextScreen& screen, Events& events, const TurnState& turn,
        const DisplaySettings& display)
      : platform_(platform),
        screen_(screen),
        events_(events),
        turn_(turn),
        display_(display),
        speaker_(platform.sound(), display, *this) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  Events& events() { return events_; }
  MouseInfo& mouse() { return mouse_; }
  const MouseInfo& mouse() const { return mouse_; }
  MouseDevice& mouse_device() { return platform_.mouse(); }
  Speaker& speaker() { return speaker_; }
  // The debug level, which also shows the mouse's readings on row 23.
  int debug_level() const { return turn_.debug_level; }

  // Runs the pending event handlers, then returns the next ordinary key (none when none is
  // waiting). Letters keep their case.
  Key poll_key();
  // Runs the pending event handlers without reading a key (for loops that wait on the mouse
  // or on the clock only).
  void dispatch() { events_.dispatch_events(); }
  // Throws away the ordinary keys that are waiting.
  void discard_keys() { events_.discard_keys(); }
  // Whether a wait should end at once: a quit was confirmed, or asked for from outside (a
  // signal, a hang-up). Nobody may be left to answer, and the program acts on the quit as soon
  // as the wait gives way. Every loop that waits for a key, a click or the clock checks it.
  bool quitting() const { return turn_.quit_requested || display_.hung_up; }
  // Called when a pass of a waiting loop found nothing: flushes the screen and waits a little.
  void idle() { platform_.idle(screen_); }
  // Copies the screen to the terminal (throttled by the platform).
  void flush() { platform_.present(screen_); }
  // Time of day in seconds since midnight, at clock-tick resolution.
  double time_of_day() { return platform_.clock().seconds_since_midnight(); }
  Clock& clock() { return platform_.clock(); }

 private:
  Platform& platform_;
  const TextScreen& screen_;
  Events& events_;
  const TurnState& turn_;
  const DisplaySettings& display_;
  MouseInfo mouse_;
  Speaker speaker_;
};

}  // namespace gp
