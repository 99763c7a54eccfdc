#include "platform/input_decoder.h"

#include <cstdlib>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace gp {

namespace {

constexpr auto kEsc = static_cast<unsigned char>(key::kEsc.character());
constexpr Key fkey(int n) { return key::function(n); }
// No key number, modifier or mouse position has more digits.
constexpr std::size_t kMostDigits = 5;

// "15;2" -> {15, 2}; an empty parameter counts as 0. Nothing for any other byte (private
// markers, intermediates) and for a parameter of more than kMostDigits digits.
std::optional<std::vector<int>> sequence_parameters(std::string_view body) {
  std::vector<int> params;
  if (body.empty()) return params;
  int value = 0;
  std::size_t digits = 0;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      if (++digits > kMostDigits) return std::nullopt;
      value = value * 10 + (c - '0');
    } else if (c == ';') {
      params.push_back(value);
      value = 0;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  params.push_back(value);
  return params;
}

// xterm's modifier parameter: 1 plus the Shift, Alt, Ctrl and Meta bits.
bool is_modifier(int value) { return value >= 1 && value <= 16; }

// The parameters of a key form: none, a key number, or a key number and a modifier.
std::optional<std::vector<int>> key_parameters(std::string_view body) {
  auto params = sequence_parameters(body);
  if (!params || params->size() > 2) return std::nullopt;
  if (params->size() == 2 && !is_modifier((*params)[1])) return std::nullopt;
  return params;
}

bool is_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7e; }
// Parameter (0x30..0x3f) and intermediate (0x20..0x2f) bytes of a control sequence.
bool is_inner_byte(unsigned char b) { return b >= 0x20 && b <= 0x3f; }
// The second byte of OSC, DCS, SOS, PM and APC: a string follows, up to its terminator.
bool starts_control_string(unsigned char b) {
  return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

Key tilde_key(int code) {
  switch (code) {
    case 1:
    case 7:
      return key::kHome;  // 7: rxvt
    case 2:
      return key::kIns;
    case 3:
      return key::kDel;
    case 4:
    case 8:
      return key::kEnd;  // 8: rxvt
    case 5:
      return key::kPgUp;
    case 6:
      return key::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return fkey(code - 10);  // VT220 / rxvt F1..F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return fkey(code - 11);  // F6..F10
    case 23:
    case 24:
      return fkey(code - 12);  // F11, F12
    default:
      return key::kNone;
  }
}

// The key of a final letter shared by "\x1b[X", "\x1b[1;5X" and "\x1bOX".
Key letter_key(char final_byte) {
  switch (final_byte) {
    case 'A':
      return key::kUp;
    case 'B':
      return key::kDown;
    case 'C':
      return key::kRight;
    case 'D':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return fkey(1);
    case 'Q':
      return fkey(2);
    case 'R':
      return fkey(3);
    case 'S':
      return fkey(4);
    default:
      return key::kNone;
  }
}

// Keypad keys in application mode: "\x1bOp".."\x1bOy" are the digits, and so on.
Key keypad_key(char final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') return Key(static_cast<char>('0' + final_byte - 'p'));
  switch (final_byte) {
    case 'M':
      return key::kEnter;
    case 'j':
      return Key('*');
    case 'k':
      return Key('+');
    case 'm':
      return Key('-');
    case 'n':
      return Key('.');
    case 'o':
      return Key('/');
    default:
      return letter_key(final_byte);
  }
}

int utf8_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : -1;
  if (lead >= 0xC2) return 2;
  return -1;
}

}  // namespace

Key key_of_sequence(std::string_view s) {
  if (s.size() < 3 || static_cast<unsigned char>(s[0]) != kEsc) return key::kNone;
  const char final_byte = s.back();
  const std::string_view body = s.substr(2, s.size() - 3);
  if (s[1] == 'O') {  // "\x1bOP", or with a modifier "\x1bO2P"
    const auto params = key_parameters(body);
    if (!params || params->size() > 1 || (params->size() == 1 && !is_modifier((*params)[0])))
      return key::kNone;
    return keypad_key(final_byte);
  }
  if (s[1] != '[') return key::kNone;
  if (body == "[")  // Linux console "\x1b[[A".."\x1b[[E"
    return final_byte >= 'A' && final_byte <= 'E' ? fkey(final_byte - 'A' + 1) : key::kNone;
  const auto params = key_parameters(body);
  if (!params) return key::kNone;
  if (final_byte == '~') return params->empty() ? key::kNone : tilde_key((*params)[0]);
  // "\x1b[A" or, with modifiers, "\x1b[1;5A"; modifiers are ignored.
  if (params->empty() || (*params)[0] == 1) return letter_key(final_byte);
  return key::kNone;
}

bool is_mouse_sequence(std::string_view s) {
  return s.size() >= 3 && s[1] == '[' && (s[2] == 'M' || s[2] == '<');
}

std::optional<MouseReport> mouse_of_sequence(std::string_view s) {
  if (!is_mouse_sequence(s)) return std::nullopt;
  int code = 0;
  MouseReport report;
  if (s[2] == 'M') {  // X10: three bytes, each the value plus 32
    if (s.size() != 6) return std::nullopt;
    code = static_cast<unsigned char>(s[3]) - 32;
    report.col = static_cast<unsigned char>(s[4]) - 32;
    report.row = static_cast<unsigned char>(s[5]) - 32;
    report.pressed = (code & 3) != 3;
    report.button = report.pressed ? (code & 3) : -1;
  } else {  // SGR: "\x1b[<b;x;yM" press, "...m" release
    if (s.back() != 'M' && s.back() != 'm') return std::nullopt;
    const auto params = sequence_parameters(s.substr(3, s.size() - 4));
    if (!params || params->size() != 3) return std::nullopt;
    code = (*params)[0];
    report.col = (*params)[1];
    report.row = (*params)[2];
    report.pressed = s.back() == 'M';
    report.button = code & 3;
  }
  if (code & 64) return std::nullopt;  // the wheel is not a button here
  if (report.row < 1 || report.col < 1) return std::nullopt;
  if (code & 32) {  // a move, with or without a button held
    report.motion = true;
    report.pressed = false;
    report.button = -1;
    return report;
  }
  if (report.button == 3) return std::nullopt;
  return report;
}

void InputDecoder::add_sequence(std::string bytes, Key key) {
  if (!bytes.empty()) terminal_sequences_[std::move(bytes)] = key;
}

void InputDecoder::feed(std::string_view bytes, double now) {
  for (char c : bytes) bytes_.push_back(Byte{static_cast<unsigned char>(c), now});
}

std::string InputDecoder::front_text(std::size_t length) const {
  std::string text;
  for (std::size_t i = 0; i < length && i < bytes_.size(); ++i)
    text += static_cast<char>(bytes_[i].value);
  return text;
}

void InputDecoder::drop(std::size_t count) {
  while (count-- > 0 && !bytes_.empty()) bytes_.pop_front();
}

std::optional<InputEvent> InputDecoder::next(double now) {
  for (;;) {
    bool wait = false;
    if (skipping_ != Skipping::kNothing) {
      skip(now, wait);
      if (wait || skipping_ != Skipping::kNothing) return std::nullopt;
    }
    if (bytes_.empty()) return std::nullopt;
    std::optional<InputEvent> event =
        bytes_.front().value == kEsc ? escape(now, wait) : plain_character(now, wait);
    if (event || wait) return event;
    // Otherwise something was dropped; look at what follows.
  }
}

std::optional<InputEvent> InputDecoder::plain_character(double now, bool& wait) {
  const unsigned char c = bytes_.front().value;
  if (c < 0x80) {
    drop(1);
    if (c == 0x7f) return InputEvent{key::kBackspace, {}};  // the Backspace of most terminals
    if (c == '\n') return InputEvent{key::kEnter, {}};
    return InputEvent{Key(static_cast<char>(c)), {}};
  }
  // A UTF-8 character: the CP437 character it shows, if there is one.
  const int length = utf8_length(c);
  if (length < 0) {
    drop(1);
    return std::nullopt;
  }
  if (bytes_.size() < static_cast<std::size_t>(length)) {
    wait = now - bytes_.front().time < kSequenceTimeout;  // the rest of the character
    if (!wait) drop(1);
    return std::nullopt;
  }
  char32_t code_point = c & (0xFF >> (length + 1));
  for (int i = 1; i < length; ++i) {
    const unsigned char b = bytes_[i].value;
    if ((b & 0xC0) != 0x80) {
      drop(1);
      return std::nullopt;
    }
    code_point = (code_point << 6) | (b & 0x3F);
  }
  drop(static_cast<std::size_t>(length));
  const int ch = unicode_to_cp437(code_point);
  if (ch < 0) return std::nullopt;
  return InputEvent{Key(static_cast<char>(ch)), {}};
}

InputDecoder::EscapeScan InputDecoder::scan_escape(double now) const {
  using Kind = EscapeScan::Kind;
  const double start = bytes_.front().time;
  const bool may_still_come = now - start < kEscDelay;
  // The byte after the Esc comes with it, in one write of the terminal's: a person who types
  // Esc and then a key makes no sequence.
  if (bytes_.size() < 2) return {may_still_come ? Kind::kWait : Kind::kNoSequence};
  if (bytes_[1].time - start > kEscDelay) return {Kind::kNoSequence};
  const unsigned char kind = bytes_[1].value;
  const bool control_sequence = kind == '[' || kind == 'O';
  if (!control_sequence && !starts_control_string(kind)) return {Kind::kNoSequence};
  // "\x1b[" and nothing more within the delay is Alt+[, and so with the other openers; what
  // follows in the bytes read by then belongs to the sequence, however the reads split it.
  if (bytes_.size() < 3) return {may_still_come ? Kind::kWait : Kind::kNoSequence};
  if (!control_sequence) return {Kind::kControlString, 2};
  if (kind == '[' && bytes_[2].value == 'M')  // X10 mouse: each of three bytes a value plus 32
    return scan_fixed_length(
        6, [](unsigned char b) { return b >= 0x20; }, now);
  if (kind == '[' && bytes_[2].value == '[') return scan_fixed_length(4, is_final_byte, now);
  // Once begun, the sequence runs to its final byte.
  for (std::size_t i = 2; i < bytes_.size(); ++i) {
    const unsigned char b = bytes_[i].value;
    if (is_final_byte(b)) return {Kind::kSequence, i + 1};
    if (!is_inner_byte(b)) return {Kind::kBroken, i};  // cut off: the byte is decoded alone
    if (i + 1 >= kLongestSequence) return {Kind::kTooLong, i + 1};
  }
  if (now - bytes_.back().time < kSequenceTimeout) return {Kind::kWait};
  return {Kind::kBroken, bytes_.size()};
}

InputDecoder::EscapeScan InputDecoder::scan_fixed_length(std::size_t length,
                                                         bool (*fits)(unsigned char),
                                                         double now) const {
  using Kind = EscapeScan::Kind;
  for (std::size_t i = 3; i < length; ++i) {
    if (i >= bytes_.size())
      return {now - bytes_.back().time < kSequenceTimeout ? Kind::kWait : Kind::kBroken, i};
    if (!fits(bytes_[i].value)) return {Kind::kBroken, i};
  }
  return {Kind::kSequence, length};
}

std::optional<InputEvent> InputDecoder::escape(double now, bool& wait) {
  using Kind = EscapeScan::Kind;
  const EscapeScan scan = scan_escape(now);
  switch (scan.kind) {
    case Kind::kWait:
      wait = true;
      return std::nullopt;
    case Kind::kNoSequence:
      return escape_alone();
    case Kind::kSequence:
      return sequence_event(scan.length);
    case Kind::kBroken:
      drop(scan.length);
      return std::nullopt;
    case Kind::kTooLong:
      start_skipping(scan.length, Skipping::kControlSequence);
      return std::nullopt;
    case Kind::kControlString:
      start_skipping(scan.length, Skipping::kControlString);
      return std::nullopt;
  }
  return std::nullopt;
}

InputEvent InputDecoder::escape_alone() {
  // The terminal's own sequences first, longest match wins.
  std::size_t best = 0;
  Key key;
  const double start = bytes_.front().time;
  for (const auto& [bytes, k] : terminal_sequences_) {
    if (bytes.size() < 2 || bytes.size() <= best) continue;
    if (front_text(bytes.size()) == bytes && bytes_[bytes.size() - 1].time - start <= kEscDelay) {
      best = bytes.size();
      key = k;
    }
  }
  if (best > 0) {
    drop(best);
    return InputEvent{key, {}};
  }
  if (bytes_.size() >= 2 && bytes_[1].time - start <= kEscDelay) {
    const unsigned char second = bytes_[1].value;
    if (second >= '0' && second <= '9') {  // Alt+digit: a second way to the function keys
      drop(2);
      return InputEvent{fkey(second == '0' ? 10 : second - '0'), {}};
    }
  }
  drop(1);  // a lone Esc (or one with an ordinary character after it)
  return InputEvent{key::kEsc, {}};
}

std::optional<InputEvent> InputDecoder::sequence_event(std::size_t length) {
  const std::string sequence = front_text(length);
  drop(length);
  if (auto own = terminal_sequences_.find(sequence); own != terminal_sequences_.end())
    return InputEvent{own->second, {}};
  if (is_mouse_sequence(sequence)) {
    if (auto report = mouse_of_sequence(sequence)) return InputEvent{key::kNone, report};
    return std::nullopt;
  }
  const Key pc_key = key_of_sequence(sequence);
  if (pc_key.empty()) return std::nullopt;
  return InputEvent{pc_key, {}};
}

void InputDecoder::start_skipping(std::size_t count, Skipping what) {
  skipped_at_ = bytes_[count - 1].time;
  drop(count);
  skipping_ = what;
}

void InputDecoder::skip(double now, bool& wait) {
  constexpr unsigned char kBell = 0x07, kCancel = 0x18, kSubstitute = 0x1a;
  for (;;) {
    if (bytes_.empty()) {
      // Given up once the rest has not come for a while.
      if (now - skipped_at_ >= kSequenceTimeout) skipping_ = Skipping::kNothing;
      return;
    }
    const unsigned char b = bytes_.front().value;
    if (skipping_ == Skipping::kControlSequence) {
      // A byte that cannot be part of it ends it and is decoded on its own.
      if (!is_inner_byte(b) && !is_final_byte(b)) break;
    } else if (b == kEsc) {  // any Esc ends a string; "\x1b\\" is its terminator
      if (bytes_.size() >= 2) {
        if (bytes_[1].value == '\\') drop(2);
      } else if (now - bytes_.front().time < kEscDelay) {
        wait = true;
        return;
      } else {
        drop(1);  // a terminator cut short
      }
      break;
    }
    skipped_at_ = bytes_.front().time;
    drop(1);
    const bool last = skipping_ == Skipping::kControlSequence
                          ? is_final_byte(b)
                          : b == kBell || b == kCancel || b == kSubstitute;
    if (last) break;
  }
  skipping_ = Skipping::kNothing;
}

}  // namespace gp
