// The keys of the PC keyboard as the program reads them. A key is either one character (a
// letter, a digit, Esc, Enter, a control character) or an extended key: on the PC, character 0
// followed by a scan code (F1..F10, the arrows, Home, End, ...). Every part of the program
// that reads or names a key uses this type and the constants below. Values only, so that the
// computer's interface can name keys without the rest of the platform.
#pragma once

#include <ostream>
#include <string>

namespace gp {

// Scan codes of the extended keys, as the PC keyboard gives them after a character 0.
namespace scan {
constexpr int kF1 = 59;  // F1..F10 are 59..68
constexpr int kF10 = 68;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;
constexpr int kF11 = 133;  // F11 and F12 have no place in the F1..F10 run
constexpr int kF12 = 134;
}  // namespace scan

class Key {
 public:
  // No key (nothing was waiting).
  constexpr Key() = default;
  // The key of one character.
  constexpr explicit Key(char c) : kind_(Kind::kCharacter), code_(static_cast<unsigned char>(c)) {}
  static constexpr Key extended(int scan_code) {
    Key key;
    key.kind_ = Kind::kExtended;
    key.code_ = static_cast<unsigned char>(scan_code);
    return key;
  }

  constexpr bool empty() const { return kind_ == Kind::kNone; }
  constexpr bool is_character() const { return kind_ == Kind::kCharacter; }
  constexpr bool is_extended() const { return kind_ == Kind::kExtended; }
  // The character of a character key, 0 for any other key.
  constexpr char character() const { return is_character() ? static_cast<char>(code_) : '\0'; }
  // The scan code of an extended key, 0 for any other key.
  constexpr int scan_code() const { return is_extended() ? code_ : 0; }
  // A character key with a given character.
  constexpr bool is(char c) const { return is_character() && character() == c; }
  // The value of a digit key 0..9, -1 for any other key.
  constexpr int digit() const {
    const char c = character();
    return is_character() && c >= '0' && c <= '9' ? c - '0' : -1;
  }
  // A digit key from low to high (both 0..9).
  constexpr bool is_digit_between(int low, int high) const {
    const int d = digit();
    return d >= 0 && d >= low && d <= high;
  }
  // Lower-case letters count as capitals wherever the program reads a key.
  constexpr Key upper_case() const {
    const char c = character();
    return c >= 'a' && c <= 'z' ? Key(static_cast<char>(c - 'a' + 'A')) : *this;
  }

  // The PC's text of the key: "" for none, one character, or character 0 and the scan code.
  std::string text() const {
    if (is_character()) return std::string(1, character());
    if (is_extended()) return std::string{'\0', static_cast<char>(code_)};
    return "";
  }

  constexpr bool operator==(const Key&) const = default;

 private:
  enum class Kind : unsigned char { kNone, kCharacter, kExtended };
  Kind kind_ = Kind::kNone;
  unsigned char code_ = 0;
};

namespace key {
constexpr Key kNone{};
constexpr Key kCtrlC{'\x03'};
constexpr Key kCtrlD{'\x04'};
constexpr Key kBackspace{'\b'};
constexpr Key kTab{'\t'};
constexpr Key kEnter{'\r'};
constexpr Key kCtrlZ{'\x1a'};
constexpr Key kEsc{'\x1b'};
constexpr Key kSpace{' '};
constexpr Key kUp = Key::extended(scan::kUp);
constexpr Key kDown = Key::extended(scan::kDown);
constexpr Key kLeft = Key::extended(scan::kLeft);
constexpr Key kRight = Key::extended(scan::kRight);
constexpr Key kHome = Key::extended(scan::kHome);
constexpr Key kEnd = Key::extended(scan::kEnd);
constexpr Key kPgUp = Key::extended(scan::kPgUp);
constexpr Key kPgDn = Key::extended(scan::kPgDn);
constexpr Key kIns = Key::extended(scan::kIns);
constexpr Key kDel = Key::extended(scan::kDel);
// F1..F12.
constexpr Key function(int number) {
  return Key::extended(number <= 10 ? scan::kF1 + number - 1 : scan::kF11 + number - 11);
}
constexpr Key kF1 = function(1);
constexpr Key kF2 = function(2);
constexpr Key kF3 = function(3);
constexpr Key kF4 = function(4);
constexpr Key kF5 = function(5);
constexpr Key kF6 = function(6);
constexpr Key kF7 = function(7);
constexpr Key kF8 = function(8);
constexpr Key kF9 = function(9);
constexpr Key kF10 = function(10);
}  // namespace key

// A short readable name for logs and test messages: "F1", "Up", "Esc", "Ctrl+D", "'a'".
inline std::string describe_key(Key key) {
  if (key.empty()) return "none";
  if (key.is_extended()) {
    switch (const int code = key.scan_code()) {
      case scan::kHome:
        return "Home";
      case scan::kUp:
        return "Up";
      case scan::kPgUp:
        return "PgUp";
      case scan::kLeft:
        return "Left";
      case scan::kRight:
        return "Right";
      case scan::kEnd:
        return "End";
      case scan::kDown:
        return "Down";
      case scan::kPgDn:
        return "PgDn";
      case scan::kIns:
        return "Ins";
      case scan::kDel:
        return "Del";
      default:
        if (code >= scan::kF1 && code <= scan::kF10)
          return "F" + std::to_string(code - scan::kF1 + 1);
        return "scan " + std::to_string(code);
    }
  }
  const int c = static_cast<unsigned char>(key.character());
  if (key == key::kEsc) return "Esc";
  if (key == key::kEnter) return "Enter";
  if (key == key::kBackspace) return "Backspace";
  if (key == key::kTab) return "Tab";
  if (c < 32) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
  if (c < 127) return std::string("'") + static_cast<char>(c) + "'";
  return "char " + std::to_string(c);
}

// The name, for test messages.
inline std::ostream& operator<<(std::ostream& out, Key key) { return out << describe_key(key); }

}  // namespace gp
