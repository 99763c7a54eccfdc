// How the game looks and sounds: colour or monochrome, sound, the mouse, the glyph set, the
// board's orientation and the colours chosen with the function keys (PC colour numbers).
#pragma once

namespace gp {

struct DisplaySettings {
  bool colour_display = true;
  bool sound_on = true;
  bool mouse_disabled = false;
  bool alt_mono_glyphs = false;
  bool hung_up = false;  // the terminal went away (SIGHUP): write nothing more to it
  bool white_home_at_bottom = false;

  int back_colour = 1;
  int border_colour = 1;
  int white_side_colour = 7;
  int black_side_colour = 4;
  int tie_colour = 2;
};

}  // namespace gp
