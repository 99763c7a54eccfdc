#include "platform/curses_presenter.h"

#include <string>

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

namespace gp {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, white) in curses numbers.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

CursesPresenter::CursesPresenter(DebugLog& log, int colours, bool can_blink,
                                 bool white_on_black_as_default)
    : log_(log),
      colours_(colours),
      can_blink_(can_blink),
      white_on_black_as_default_(white_on_black_as_default) {}

void CursesPresenter::invalidate() {
  valid_ = false;
  ::clearok(curscr, TRUE);
}

short CursesPresenter::pair_for(int fg, int bg) {
  const int key = fg * 256 + bg;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  int pair = ::alloc_pair(fg, bg);
  if (pair < 0) pair = 0;
  pairs_[key] = static_cast<short>(pair);
  return static_cast<short>(pair);
}

void CursesPresenter::style_of(const PresentedCell& cell, std::uint32_t& attrs, short& pair) {
  attrs = A_NORMAL;
  pair = 0;
  if (cell.blink && can_blink_) attrs |= A_BLINK;
  if (colours_ < 8) {
    // Monochrome: a light background shows as reverse video, bright as bold.
    if (cell.bg != 0) attrs |= A_REVERSE;
    if (cell.fg & 8) attrs |= A_BOLD;
    return;
  }
  if (white_on_black_as_default_ && cell.bg == 0 && (cell.fg & 7) == 7) {
    if (cell.fg & 8) attrs |= A_BOLD;
    pair = pair_for(-1, -1);
    return;
  }
  const bool sixteen = colours_ >= 16;
  int fg = kCursesColour[cell.fg & 7];
  int bg = kCursesColour[cell.bg & 7];
  if (cell.fg & 8) {
    if (sixteen)
      fg += 8;
    else
      attrs |= A_BOLD;  // eight-colour terminals show bright as bold
  }
  if ((cell.bg & 8) && sixteen) bg += 8;
  pair = pair_for(fg, bg);
}

void CursesPresenter::show(const Frame& frame) {
  const bool whole = !valid_ || frame.rows != shown_.rows || frame.cols != shown_.cols;
  int sent = 0;
  for (int r = 0; r < frame.rows; ++r) {
    for (int c = 0; c < frame.cols; ++c) {
      const PresentedCell& cell = frame.at(r, c);
      if (!whole && cell == shown_.at(r, c)) continue;
      std::uint32_t attrs = 0;
      short pair = 0;
      style_of(cell, attrs, pair);
      const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      cchar_t cc;
      ::setcchar(&cc, text, attrs, pair, nullptr);
      // The last cell of the screen reports an error (the cursor cannot move past it) but is
      // drawn all the same.
      ::mvwadd_wch(stdscr, r, c, &cc);
      ++sent;
    }
  }
  const bool cursor = frame.cursor_visible && !frame.too_small;
  if (cursor != cursor_shown_ || whole) {
    ::curs_set(cursor ? 1 : 0);
    cursor_shown_ = cursor;
  }
  if (cursor) ::wmove(stdscr, frame.cursor_row, frame.cursor_col);
  ::wnoutrefresh(stdscr);
  ::doupdate();
  if (log_.enabled() && (sent > 0 || whole)) {
    log_.write("screen", std::string(whole ? "full redraw " : "update ") + std::to_string(sent) +
                             " cells, " + std::to_string(frame.cols) + "x" +
                             std::to_string(frame.rows) + (frame.too_small ? " (too small)" : "") +
                             ", cursor " + std::to_string(frame.cursor_row + 1) + "," +
                             std::to_string(frame.cursor_col + 1));
  }
  shown_ = frame;
  valid_ = true;
}

}  // namespace gp
