/*
 * Builds the grid of cells for the terminal from the program's text screen. make_glyph_table()
 * settles beforehand how each of the 256 character codes is drawn. compose_frame() then lays out a
 * notice when the terminal is too small, or else converts the screen cell by cell, fills the rest
 * with the border colour and draws the mouse pointer last. Screen positions count from 1, frame
 * positions from 0.
 */
#include "platform/frame.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace gp {

GlyphTable make_glyph_table(bool utf8) {
  GlyphTable table;
  for (int i = 0; i < 256; ++i) {
    const auto ch = static_cast<std::uint8_t>(i);
    const char32_t unicode = cp437_to_unicode(ch);
    // wcwidth() answers by the current locale, so the locale must be set before the table is
    // built. A character not exactly one column wide would shift the rest of its row.
    if (utf8 && (unicode < 0x80 || ::wcwidth(static_cast<wchar_t>(unicode)) == 1)) {
      table.glyph[i] = unicode;
    } else {
      table.glyph[i] = static_cast<unsigned char>(cp437_to_ascii(ch));
      table.solid[i] = cp437_is_block(ch);
    }
  }
  return table;
}

std::u32string Frame::row_text(int row) const {
  std::u32string text;
  for (int c = 0; c < cols; ++c) text += at(row, c).ch;
  return text;
}

namespace {

PresentedCell model_cell(const Cell& cell, const GlyphTable& glyphs, const FrameExtras& extras) {
  PresentedCell out;
  // The low four bits, then three, then one: 0x9E gives foreground 14, background 1 and blink on.
  out.fg = cell.attr & 15;
  out.bg = (cell.attr >> 4) & 7;
  out.ch = glyphs.glyph[cell.ch];
  out.blink = (cell.attr & 0x80) != 0;
  // A block without a glyph becomes a space on its own foreground colour, so the cell still looks
  // filled.
  if (glyphs.solid[cell.ch]) {
    out.bg = out.fg;
    out.ch = U' ';
  }
  // Without blinking in the terminal, the effect comes from successive frames: the character is
  // blanked in those where blink_hidden is set.
  if (out.blink && !extras.terminal_blinks) {
    out.blink = false;
    if (extras.blink_hidden) out.ch = U' ', out.fg = out.bg;
  }
  return out;
}

// The words broken into lines that fit the width (a word wider than it is cut when shown).
void wrap_words(std::string_view words, int width, std::vector<std::string>& lines) {
  std::string line;
  while (!words.empty()) {
    const std::size_t end = words.find(' ');
    const std::string_view word = words.substr(0, end);
    words = end == std::string_view::npos ? std::string_view{} : words.substr(end + 1);
    // The 1 is the joining space: at width 10, "hello" and "world" need 11 and are split. An empty
    // line takes any word, so one that is too wide still gets a line.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
}

// The notice, the terminal's size and the ways on, each broken into lines that fit the width,
// centred in the terminal.
void write_notice(Frame& frame) {
  std::vector<std::string> lines;
  wrap_words(kTooSmallNotice, frame.cols, lines);
  wrap_words(
      "(this terminal is " + std::to_string(frame.cols) + "x" + std::to_string(frame.rows) + "):",
      frame.cols, lines);
  wrap_words(kTooSmallWaysOn, frame.cols, lines);
  const int top = std::max(0, (frame.rows - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < frame.rows; ++i) {
    const int width = std::min(static_cast<int>(lines[i].size()), frame.cols);
    const int left = (frame.cols - width) / 2;
    for (int c = 0; c < width; ++c)
      frame.cells[(top + i) * frame.cols + left + c].ch = static_cast<unsigned char>(lines[i][c]);
  }
}

}  // namespace

Frame compose_frame(const TextScreen& screen, int rows, int cols, const GlyphTable& glyphs,
                    const FrameExtras& extras) {
  Frame frame;
  frame.rows = std::max(rows, 0);
  frame.cols = std::max(cols, 0);
  frame.cells.assign(static_cast<std::size_t>(frame.rows) * frame.cols, PresentedCell{});
  if (frame.rows < TextScreen::kRows || frame.cols < TextScreen::kCols) {
    frame.too_small = true;
    write_notice(frame);
    return frame;
  }
  const PresentedCell margin{U' ', 7, screen.border() & 7, false};
  for (int r = 0; r < frame.rows; ++r) {
    for (int c = 0; c < frame.cols; ++c) {
      PresentedCell& out = frame.cells[r * frame.cols + c];
      if (r < TextScreen::kRows && c < TextScreen::kCols) {
        out = model_cell(screen.cell(r + 1, c + 1), glyphs, extras);
      } else {
        out = margin;
      }
    }
  }
  if (extras.mouse_shown) {
    // Clamped to the screen and not to the frame, which keeps the pointer out of the margin.
    const int r = std::clamp(extras.mouse_row, 1, TextScreen::kRows) - 1;
    const int c = std::clamp(extras.mouse_col, 1, TextScreen::kCols) - 1;
    PresentedCell& under = frame.cells[r * frame.cols + c];
    // Taken from the screen, as model_cell() may have put the foreground colour in the frame's
    // background.
    const int background = (screen.cell(r + 1, c + 1).attr >> 4) & 7;
    under = PresentedCell{glyphs.glyph[4], 15, background, false};
  }
  frame.cursor_visible = extras.cursor_visible;
  frame.cursor_row = screen.cursor_row() - 1;
  frame.cursor_col = screen.cursor_col() - 1;
  return frame;
}

}  // namespace gp
