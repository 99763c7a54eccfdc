/*
 * Escapes byte by byte, with the limit counted in input bytes, so the result can be up to four
 * times longer, plus the dots.
 */
#include "platform/visible_text.h"

namespace gp {

std::string visible_text(std::string_view text, std::size_t longest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
    // Without the cast, bytes from 0x80 up could be negative and index kHex out of range.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (text.size() > longest) out += "...";
  return out;
}

}  // namespace gp
