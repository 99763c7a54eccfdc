// The named colour numbers of the screen and the few special characters and labels that every
// screen-writing part shares. On a monochrome display every colour except black, blue and the
// bright bit becomes plain white (7), so the same drawing code works on both displays.
#pragma once

#include <array>
#include <string>

namespace gp {

struct Palette {
  int black = 0;
  int blue = 1;
  int green = 2;
  int cyan = 3;
  int red = 4;
  int magenta = 5;
  int brown = 6;
  int white = 7;
  int bright = 8;   // added to a colour for high intensity
  int yellow = 14;  // bright + brown
  int grey = 8;

  // The palette for a colour (true) or monochrome (false) display.
  static Palette for_display(bool colour_display);
};

// Shared text constants (code page 437 bytes).
namespace glyph {
constexpr char kBlank = ' ';
constexpr unsigned char kFullBlock = 219;
constexpr unsigned char kLowerHalfBlock = 220;
// The Enter-key symbol: a left arrow head, a line and a corner.
inline const std::string kEnterSymbol{'\x11', '\xC4', '\xD9'};
}  // namespace glyph

// The player-type labels, indexed by player type 1 (keyboard) and 2 (computer); slot 0 unused.
inline const std::array<std::string, 3> kPlayerTypeLabels{"", "KBD", "CMP"};

}  // namespace gp
