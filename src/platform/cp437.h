// Code page 437 as the terminal shows it: the Unicode glyph of each of the 256 characters
// (including the picture glyphs of the control range), a plain ASCII stand-in for terminals
// without UTF-8, and text dumps of the screen model for test messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class TextScreen;

// The standard Unicode equivalent of a CP437 character (0 and 255 are blanks).
char32_t cp437_to_unicode(std::uint8_t ch);
// The CP437 character of a Unicode code point, or -1 when it has none (typed input).
int unicode_to_cp437(char32_t code_point);
// True for the solid block characters (full, half blocks): without UTF-8 they are shown as a
// blank in the character's own colour, so the board stays solid.
bool cp437_is_block(std::uint8_t ch);
// A printable ASCII character for terminals without UTF-8 (blocks give a blank).
char cp437_to_ascii(std::uint8_t ch);
// The same for test messages: like cp437_to_ascii, but blocks stay visible ('#' full block,
// '_' lower half, '~' upper half, '[' left half, ']' right half).
char cp437_to_dump_char(std::uint8_t ch);

// The 25 rows of the screen, 80 characters each, through cp437_to_dump_char.
std::vector<std::string> screen_rows(const TextScreen& screen);
// The same rows joined by newlines, each row prefixed by its two-digit number, for messages.
std::string screen_dump(const TextScreen& screen);

}  // namespace gp
