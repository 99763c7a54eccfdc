/*
 * Printing puts each byte into the grid at the cursor, with the current colours packed into one
 * attribute byte, and then moves the cursor on. Coordinates count from 1: the grid ignores those
 * outside it, while the cursor is clamped, so it stays on a real cell. Setting a cell to what it
 * already holds leaves the grid's version alone.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace gp {

namespace {
bool in_range(int row, int col) {
  return row >= 1 && row <= CellGrid::kRows && col >= 1 && col <= CellGrid::kCols;
}
}  // namespace

Cell CellGrid::at(int row, int col) const {
  if (!in_range(row, col)) return Cell{};
  return cells_[(row - 1) * kCols + (col - 1)];
}

void CellGrid::set(int row, int col, Cell cell) {
  if (!in_range(row, col)) return;
  Cell& target = cells_[(row - 1) * kCols + (col - 1)];
  if (target == cell) return;
  target = cell;
  ++version_;
}

void CellGrid::fill(Cell cell) {
  cells_.fill(cell);
  ++version_;
}

void TextScreen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  ++extra_version_;
}

void TextScreen::color(int fg, int bg) {
  // Masks instead of clamping: a foreground of 33 becomes 1 and a background of 9 becomes 1. Bit 4
  // of the foreground survives, for make_attr to turn into blink.
  fg_ = fg & 31;
  bg_ = bg & 7;
}

void TextScreen::set_foreground(int fg) { fg_ = fg & 31; }

void TextScreen::set_border(int colour) {
  border_ = colour & 7;
  ++extra_version_;
}

void TextScreen::put_char(std::uint8_t ch) {
  grid_.set(row_, col_, Cell{ch, current_attr()});
  if (++col_ > kCols) {
    col_ = 1;
    row_ = std::min(row_ + 1, kRows);
  }
  ++extra_version_;
}

void TextScreen::print(std::string_view text) {
  for (char c : text) put_char(static_cast<std::uint8_t>(c));
}

void TextScreen::newline() {
  col_ = 1;
  row_ = std::min(row_ + 1, kRows);
  ++extra_version_;
}

void TextScreen::clear() {
  grid_.fill(Cell{' ', current_attr()});
  row_ = 1;
  col_ = 1;
  ++extra_version_;
}

}  // namespace gp
