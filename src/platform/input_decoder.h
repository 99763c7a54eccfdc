// Turns the bytes a terminal sends into PC keys and mouse reports. Pure: the caller stamps each
// byte with the time it was read and asks for events at a given time, so the Esc timing can be
// tested without a terminal.
//
// Keys come out as the PC gives them (see Keyboard::read_key). Besides the sequences of the
// terminal's own description (add_sequence), the common xterm, VT220/rxvt, Linux-console and
// keypad-application forms are always understood, so a wrong TERM does not break the function
// keys. Esc followed within kEscDelay by a digit 1..9 or 0 (what Alt+digit sends) is F1..F9 or
// F10; a lone Esc is given once kEscDelay has passed without a sequence following it.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace gp {

// One button change, or a move of the pointer, reported by the terminal (xterm X10 or SGR
// mouse protocol).
struct MouseReport {
  int button = 0;        // 0 left, 1 middle, 2 right; -1 "all released" (X10 release) or none
  bool pressed = false;  // false: released
  int row = 1;           // terminal cell, 1-based
  int col = 1;
  bool motion = false;  // the pointer moved; the buttons are as they were
  bool operator==(const MouseReport&) const = default;
};

struct InputEvent {
  Key key;  // a PC key, none for a mouse report
  std::optional<MouseReport> mouse;
};

class InputDecoder {
 public:
  static constexpr double kEscDelay = 0.05;

  // A sequence from the terminal's description (e.g. terminfo kf1) and the PC key it stands for.
  void add_sequence(std::string bytes, Key key);
  // Bytes as read at time now.
  void feed(std::string_view bytes, double now);
  // The next event decodable at time now, or nothing (none waiting, or an Esc still within its
  // delay). Sequences that mean nothing here (wheel, motion, unknown keys) are dropped.
  std::optional<InputEvent> next(double now);
  // Forgets every byte not yet decoded.
  void clear() { bytes_.clear(); }
  bool empty() const { return bytes_.empty(); }

 private:
  struct Byte {
    unsigned char value;
    double time;
  };
  // Decoding of what starts with an Esc; nothing when more bytes are needed first.
  std::optional<InputEvent> escape(double now, bool& wait);
  std::optional<InputEvent> plain_character(double now, bool& wait);
  // The length of the Esc sequence at the front: 0 when incomplete, -1 when none.
  int sequence_length(double now) const;
  std::string front_text(std::size_t length) const;
  void drop(std::size_t count);

  std::deque<Byte> bytes_;
  std::map<std::string, Key> terminal_sequences_;
};

// The PC key of a complete Esc sequence (none when it is no key we know): xterm, VT220/rxvt,
// Linux console and keypad forms, modifiers ignored.
Key key_of_sequence(std::string_view sequence);
// A mouse report of a complete sequence (X10 "\x1b[M" + 3 bytes or SGR "\x1b[<b;x;yM/m");
// nothing for other sequences and for wheel and motion reports.
std::optional<MouseReport> mouse_of_sequence(std::string_view sequence);
bool is_mouse_sequence(std::string_view sequence);

}  // namespace gp
