// The 80 x 25 text screen model: a grid of PC text cells (a code-page-437 character and an
// attribute byte) with a cursor, the current colours and a border colour. All program output
// goes here; the presenter copies it to the real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gp {

// One text cell. attr: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// The bare grid of cells (pure data).
class CellGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  // Rows 1..25, columns 1..80. Out-of-range reads give a blank; writes are ignored.
  Cell at(int row, int col) const;
  void set(int row, int col, Cell cell);
  void fill(Cell cell);
  // Counts every change, so a presenter can tell cheaply whether anything is new.
  std::uint64_t version() const { return version_; }

 private:
  std::array<Cell, kRows * kCols> cells_{};
  std::uint64_t version_ = 0;
};

// The PC attribute byte for a COLOR foreground (0..31, 16 and up blink) and background (0..7).
constexpr std::uint8_t make_attr(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}
// The COLOR foreground (0..31) and background (0..7) an attribute byte stands for.
constexpr int attr_foreground(std::uint8_t attr) { return (attr & 15) + ((attr & 0x80) ? 16 : 0); }
constexpr int attr_background(std::uint8_t attr) { return (attr >> 4) & 7; }

// The writer every part of the program uses: cursor, colours and printing with wrap.
class TextScreen {
 public:
  static constexpr int kRows = CellGrid::kRows;
  static constexpr int kCols = CellGrid::kCols;

  const CellGrid& grid() const { return grid_; }
  Cell cell(int row, int col) const { return grid_.at(row, col); }
  void set_cell(int row, int col, Cell c) { grid_.set(row, col, c); }

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  // Moves the cursor; values are clamped to the screen.
  void locate(int row, int col);

  // Current colours: foreground 0..31 (16 added means blinking), background 0..7.
  void color(int fg, int bg);
  void set_foreground(int fg);
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  std::uint8_t current_attr() const { return make_attr(fg_, bg_); }

  int border() const { return border_; }
  void set_border(int colour);

  // Prints bytes (code page 437) at the cursor in the current colours. Each character moves the
  // cursor one column right; after column 80 it goes to column 1 of the next row. The screen
  // never scrolls: past the last cell of row 25 the cursor stays at row 25, column 1.
  void print(std::string_view text);
  void put_char(std::uint8_t ch);
  // Moves the cursor to column 1 of the next row (a line end).
  void newline();
  // Fills the whole screen with blanks in the current colours and homes the cursor.
  void clear();

  // Counts every change of cells, border, cursor or colours.
  std::uint64_t version() const { return grid_.version() + extra_version_; }

 private:
  CellGrid grid_;
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
  std::uint64_t extra_version_ = 0;
};

}  // namespace gp
