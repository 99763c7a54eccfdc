// What drawing on the text screen needs: the screen itself, the palette, the display settings
// the drawing reads (colours, glyph set, the board's orientation), the board's size, the stack
// of saved cursor states and the screen reader's line. A part that only draws takes a Canvas;
// it cannot read a key, wait or play a sound.
#pragma once

#include <string_view>
#include <vector>

#include "platform/narration.h"
#include "platform/text_screen.h"
#include "rules/game_setup.h"
#include "rules/move_notation.h"
#include "screen/display_settings.h"
#include "screen/palette.h"

namespace gp {

// A remembered cursor position and current colours (see save_cursor_state).
struct CursorState {
  int row = 1;
  int col = 1;
  int fg = 7;
  int bg = 0;
};

class Canvas {
 public:
  // The palette starts as the display's (colour or monochrome); the records are read as they
  // are at each call, so a changed setting shows at the next drawing.
  Canvas(TextScreen& screen, const GameSetup& setup, const DisplaySettings& display,
         Narration& narration)
      : screen_(screen),
        setup_(setup),
        display_(display),
        narration_(narration),
        palette_(Palette::for_display(display.colour_display)) {}

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }
  const DisplaySettings& display() const { return display_; }
  // The board as drawn: its size and where White's home row is.
  BoardOrientation board_orientation() const {
    return {setup_.board_rows, setup_.board_cols, display_.white_home_at_bottom};
  }
  // The stack of save_cursor_state / restore_cursor_state.
  std::vector<CursorState>& saved_cursor_states() { return saved_cursor_states_; }

  // One line for a screen reader (platform/narration.h); nothing changes on the screen.
  void narrate(std::string_view line) { narration_.say(line); }
  bool narrating() const { return narration_.active(); }

 private:
  TextScreen& screen_;
  const GameSetup& setup_;
  const DisplaySettings& display_;
  Narration& narration_;
  Palette palette_;
  std::vector<CursorState> saved_cursor_states_;
};

}  // namespace gp
