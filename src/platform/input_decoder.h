// Turns the bytes a terminal sends into PC keys and mouse reports. Pure: the caller stamps each
// byte with the time it was read and asks for events at a given time, so the Esc timing can be
// tested without a terminal.
//
// Keys come out as the PC gives them (see Keyboard::read_key). Besides the sequences of the
// terminal's own description (add_sequence), the common xterm, VT220/rxvt, Linux-console and
// keypad-application forms are always understood, so a wrong TERM does not break the function
// keys. Esc followed within kEscDelay by a digit 1..9 or 0 (what Alt+digit sends) is F1..F9 or
// F10; a lone Esc is given once kEscDelay has passed without a sequence following it.
//
// Whatever else the terminal (or someone writing to it) sends is taken whole and dropped: a
// control sequence of a form no key has, one longer than kLongestSequence (skipped to its end
// however long it is), one cut off by another Esc or a control character, and the strings of
// OSC, DCS, SOS, PM and APC up to their terminator. None of its bytes ever becomes a key.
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
  // No key or mouse report of any terminal is longer; a longer sequence is skipped whole.
  static constexpr std::size_t kLongestSequence = 32;
  // The rest of a sequence, a string or a UTF-8 character is waited for this long after its last
  // byte came; then what came is given up.
  static constexpr double kSequenceTimeout = 0.2;

  // A sequence from the terminal's description (e.g. terminfo kf1) and the PC key it stands for.
  void add_sequence(std::string bytes, Key key);
  // Bytes as read at time now.
  void feed(std::string_view bytes, double now);
  // The next event decodable at time now, or nothing (none waiting, or an Esc still within its
  // delay). Sequences that mean nothing here (wheel, motion, unknown keys) are dropped.
  std::optional<InputEvent> next(double now);
  // Forgets every byte not yet decoded.
  void clear() {
    bytes_.clear();
    skipping_ = Skipping::kNothing;
  }
  // Nothing is waiting: no byte to decode and no sequence being skipped.
  bool empty() const { return bytes_.empty() && skipping_ == Skipping::kNothing; }

 private:
  struct Byte {
    unsigned char value;
    double time;
  };
  // What the Esc at the front begins, and how many bytes of it are here.
  struct EscapeScan {
    enum class Kind {
      kWait,           // more bytes are needed and may still come
      kNoSequence,     // a lone Esc, or Esc and an ordinary key (Alt+key)
      kSequence,       // a whole control sequence of `length` bytes
      kBroken,         // `length` bytes of a sequence that cannot be completed
      kTooLong,        // `length` bytes of a control sequence longer than any key's
      kControlString,  // the two-byte start of an OSC, DCS, SOS, PM or APC string
    };
    Kind kind;
    std::size_t length = 0;
  };
  // What is being skipped across reads.
  enum class Skipping { kNothing, kControlSequence, kControlString };

  // Decoding of what starts with an Esc; nothing when more bytes are needed first.
  std::optional<InputEvent> escape(double now, bool& wait);
  // An Esc that begins no sequence: the terminal's own odd sequences, Alt+digit, or Esc itself.
  InputEvent escape_alone();
  std::optional<InputEvent> sequence_event(std::size_t length);
  std::optional<InputEvent> plain_character(double now, bool& wait);
  EscapeScan scan_escape(double now) const;
  // A sequence of a fixed length whose bytes after the first three each fit: the X10 mouse
  // report ("\x1b[M" and three bytes) and the Linux console's "\x1b[[A".
  EscapeScan scan_fixed_length(std::size_t length, bool (*fits)(unsigned char), double now) const;
  // Drops the first count bytes and skips what follows of the same sequence or string.
  void start_skipping(std::size_t count, Skipping what);
  // Drops the bytes of what is being skipped that are here; wait: its end may still come.
  void skip(double now, bool& wait);
  std::string front_text(std::size_t length) const;
  void drop(std::size_t count);

  std::deque<Byte> bytes_;
  std::map<std::string, Key> terminal_sequences_;
  Skipping skipping_ = Skipping::kNothing;
  double skipped_at_ = 0;  // when the last byte skipped had come
};

// The PC key of a complete Esc sequence (none when it is no key we know): xterm, VT220/rxvt,
// Linux console and keypad forms, modifiers ignored. Only the exact forms count: at most a key
// number and one modifier (1..16), parameters of at most five digits, no private markers.
Key key_of_sequence(std::string_view sequence);
// A mouse report of a complete sequence (X10 "\x1b[M" + 3 bytes or SGR "\x1b[<b;x;yM/m");
// nothing for other sequences and for wheel and motion reports.
std::optional<MouseReport> mouse_of_sequence(std::string_view sequence);
bool is_mouse_sequence(std::string_view sequence);

}  // namespace gp
