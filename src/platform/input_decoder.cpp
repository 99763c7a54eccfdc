#include "platform/input_decoder.h"

#include <cstdlib>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace gp {

namespace {

constexpr auto kEsc = static_cast<unsigned char>(key::kEsc.character());
// The rest of a UTF-8 character is given this long to arrive.
constexpr double kSequenceTimeout = 0.2;
constexpr Key fkey(int n) { return key::function(n); }

// "\x1b[15;2~" -> parameters {15, 2}; an empty parameter counts as 0.
std::vector<int> csi_parameters(std::string_view body) {
  std::vector<int> params;
  int value = 0;
  bool any = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
      if (value > 100000) value = 100000;
    } else if (c == ';') {
      params.push_back(value);
      value = 0;
      any = false;
    } else {
      return {};  // private markers and the like: not a key form we know
    }
  }
  if (any || !params.empty()) params.push_back(value);
  return params;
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
  if (s[1] == 'O') return keypad_key(final_byte);
  if (s[1] != '[') return key::kNone;
  if (s.size() == 4 && s[2] == '[' && final_byte >= 'A' && final_byte <= 'E')
    return fkey(final_byte - 'A' + 1);  // Linux console F1..F5
  const std::vector<int> params = csi_parameters(s.substr(2, s.size() - 3));
  if (final_byte == '~') return params.empty() ? key::kNone : tilde_key(params[0]);
  // "\x1b[A" or, with modifiers, "\x1b[1;5A"; modifiers are ignored.
  if (params.empty() || params[0] == 1) return letter_key(final_byte);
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
    const std::vector<int> params = csi_parameters(s.substr(3, s.size() - 4));
    if (params.size() != 3) return std::nullopt;
    code = params[0];
    report.col = params[1];
    report.row = params[2];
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
  while (!bytes_.empty()) {
    bool wait = false;
    std::optional<InputEvent> event =
        bytes_.front().value == kEsc ? escape(now, wait) : plain_character(now, wait);
    if (event || wait) return event;
    // Otherwise something was dropped; look at what follows.
  }
  return std::nullopt;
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
    wait = now - bytes_.front().time < kSequenceTimeout;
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

int InputDecoder::sequence_length(double now) const {
  const double start = bytes_.front().time;
  // Bytes that came later than the Esc delay belong to no sequence.
  std::size_t available = 1;
  while (available < bytes_.size() && bytes_[available].time - start <= kEscDelay) ++available;
  // Only bytes within the Esc delay can continue the sequence, so waiting ends with it.
  const bool more_may_come = now - start < kEscDelay && available == bytes_.size();
  auto incomplete = [&] { return more_may_come ? 0 : -1; };
  auto at = [&](std::size_t i) { return static_cast<char>(bytes_[i].value); };

  if (available < 2) return incomplete();
  const char kind = at(1);
  if (kind == 'O') {
    std::size_t i = 2;
    while (i < available && at(i) >= '0' && at(i) <= '9') ++i;  // modifiers
    return i < available ? static_cast<int>(i + 1) : incomplete();
  }
  if (kind != '[') return -1;
  if (available < 3) return incomplete();
  if (at(2) == '[') return available >= 4 ? 4 : incomplete();  // Linux console "\x1b[[A"
  if (at(2) == 'M') return available >= 6 ? 6 : incomplete();  // X10 mouse
  for (std::size_t i = 2; i < available; ++i) {
    const unsigned char b = bytes_[i].value;
    if (b >= 0x40 && b <= 0x7e) return static_cast<int>(i + 1);
    if (b < 0x20 || b > 0x3f) return -1;
  }
  return incomplete();
}

std::optional<InputEvent> InputDecoder::escape(double now, bool& wait) {
  // The terminal's own sequences first, longest match wins; wait while one may still come.
  std::size_t best = 0;
  Key key;
  const double start = bytes_.front().time;
  for (const auto& [bytes, k] : terminal_sequences_) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != kEsc) continue;
    const std::string have = front_text(bytes.size());
    if (have == bytes && bytes_[bytes.size() - 1].time - start <= kEscDelay &&
        bytes.size() > best) {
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

  const int length = sequence_length(now);
  if (length == 0) {
    wait = true;
    return std::nullopt;
  }
  if (length < 0) {  // a lone Esc (or one with an ordinary character after it)
    if (bytes_.size() == 1 && now - start < kEscDelay) {
      wait = true;
      return std::nullopt;
    }
    drop(1);
    return InputEvent{key::kEsc, {}};
  }
  const std::string sequence = front_text(static_cast<std::size_t>(length));
  drop(static_cast<std::size_t>(length));
  if (is_mouse_sequence(sequence)) {
    if (auto report = mouse_of_sequence(sequence)) return InputEvent{key::kNone, report};
    return std::nullopt;
  }
  const Key pc_key = key_of_sequence(sequence);
  if (pc_key.empty()) return std::nullopt;
  return InputEvent{pc_key, {}};
}

}  // namespace gp
