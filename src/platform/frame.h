// What the terminal should show, worked out from the screen model without touching the
// terminal: one cell per terminal cell with its glyph and PC colours. The presenter compares
// frames and sends only the cells that changed. Pure, so sizes, margins, the too-small notice,
// the mouse cursor and blinking can be tested headless.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace gp {

class TextScreen;

// How each CP437 character is shown on this terminal.
struct GlyphTable {
  std::array<char32_t, 256> glyph{};
  // Characters drawn as a blank in their foreground colour (the blocks on a terminal
  // without UTF-8).
  std::array<bool, 256> solid{};
};
// UTF-8 terminals get the Unicode glyphs; a glyph the C library does not know as one column
// wide (wcwidth) falls back to its ASCII stand-in, as does everything without UTF-8.
GlyphTable make_glyph_table(bool utf8);

struct PresentedCell {
  char32_t ch = U' ';
  int fg = 7;  // PC colour 0..15
  int bg = 0;  // PC colour 0..15 (8..15 only for solid blocks)
  bool blink = false;
  bool operator==(const PresentedCell&) const = default;
};

struct FrameExtras {
  bool mouse_shown = false;
  int mouse_row = 1;  // model cell of the mouse cursor
  int mouse_col = 1;
  bool terminal_blinks = true;  // the terminal blinks cells itself
  bool blink_hidden = false;    // otherwise: the half of the blink period with the text off
  bool cursor_visible = true;
};

struct Frame {
  int rows = 0;
  int cols = 0;
  std::vector<PresentedCell> cells;  // rows x cols, row by row
  bool too_small = false;
  bool cursor_visible = false;
  int cursor_row = 0;  // 0-based terminal cell
  int cursor_col = 0;
  const PresentedCell& at(int row, int col) const { return cells[row * cols + col]; }
  // The text of one terminal row (glyphs as UTF-32), for tests and the debug log.
  std::u32string row_text(int row) const;
};

// The notice shown while the terminal is smaller than 80 x 25, with the terminal's size between
// it and the ways on. Ctrl+C there saves a game under way and quits (see Events::pump).
constexpr const char* kTooSmallNotice = "GRIDPUCK needs at least 80 columns and 25 rows";
constexpr const char* kTooSmallWaysOn = "resize to 80x25, or press Ctrl+C to save and quit";

// The model drawn at the top-left corner of a terminal of rows x cols; any margin in the
// border colour; the mouse cursor (diamond, bright white on the cell's background) over the
// model; blinking cells blanked in the hidden half when the terminal cannot blink.
Frame compose_frame(const TextScreen& screen, int rows, int cols, const GlyphTable& glyphs,
                    const FrameExtras& extras);

}  // namespace gp
