/*
 * Draws a frame by comparing it with the last one sent: show() skips cells equal to those in
 * shown_ and asks look_of() for the character, attributes and colour pair of the rest. Pairs come
 * from pair_for(), which keeps them in pairs_ for reuse. The terminal is updated once, after the
 * cells and the cursor are placed. Curses must already be running, since everything goes to
 * stdscr.
 */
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

MonochromeCell monochrome_cell(const PresentedCell& cell) {
  constexpr char32_t kFullBlock = U'\u2588';
  MonochromeCell out;
  int background = cell.bg;
  out.ch = cell.ch;
  // A full block hides its background, so its foreground decides the reversal: colour 7 on 0 gives
  // a reversed blank, colour 0 a normal one.
  if (out.ch == kFullBlock) background = cell.fg;
  if (cell.fg == background) out.ch = U' ';
  out.reverse = background != 0;
  out.bold = (cell.fg & 8) != 0;
  return out;
}

CursesPresenter::CursesPresenter(DebugLog& log, int colours, bool can_blink, bool monochrome)
    : log_(log), colours_(colours), can_blink_(can_blink), monochrome_(monochrome) {}

void CursesPresenter::invalidate() {
  // Clearing valid_ only makes show() resend every cell; without this, ncurses would still leave
  // out those it believes are on the terminal already.
  valid_ = false;
  ::clearok(curscr, TRUE);
}

short CursesPresenter::pair_for(int fg, int bg) {
  const int key = fg * 256 + bg;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  int pair = ::alloc_pair(fg, bg);
  // Pair 0 is the terminal's default colours; the failure is remembered too, so that combination
  // is not tried again.
  if (pair < 0) pair = 0;
  pairs_[key] = static_cast<short>(pair);
  return static_cast<short>(pair);
}

CursesPresenter::Look CursesPresenter::look_of(const PresentedCell& cell) {
  Look look{cell.ch, A_NORMAL, 0};
  if (cell.blink && can_blink_) look.attrs |= A_BLINK;
  if (monochrome_ || colours_ < 8) {
    const MonochromeCell mono = monochrome_cell(cell);
    look.ch = mono.ch;
    if (mono.reverse) look.attrs |= A_REVERSE;
    if (mono.bold) look.attrs |= A_BOLD;
    return look;
  }
  const bool sixteen = colours_ >= 16;
  int fg = kCursesColour[cell.fg & 7];
  int bg = kCursesColour[cell.bg & 7];
  // Bright blue, 9, maps to curses 4, then becomes 12 with sixteen colours or stays 4 with bold; a
  // bright background has no such substitute and shows dark.
  if (cell.fg & 8) {
    if (sixteen)
      fg += 8;
    else
      look.attrs |= A_BOLD;  // eight-colour terminals show bright as bold
  }
  if ((cell.bg & 8) && sixteen) bg += 8;
  look.pair = pair_for(fg, bg);
  return look;
}

void CursesPresenter::show(const Frame& frame) {
  // A changed size must count as whole, because shown_ is then never indexed with the new frame's
  // coordinates.
  const bool whole = !valid_ || frame.rows != shown_.rows || frame.cols != shown_.cols;
  int sent = 0;
  for (int r = 0; r < frame.rows; ++r) {
    for (int c = 0; c < frame.cols; ++c) {
      const PresentedCell& cell = frame.at(r, c);
      if (!whole && cell == shown_.at(r, c)) continue;
      const Look look = look_of(cell);
      const wchar_t text[2] = {static_cast<wchar_t>(look.ch), L'\0'};
      cchar_t cc;
      ::setcchar(&cc, text, look.attrs, look.pair, nullptr);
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
  // Comes after the cells, since each one drawn moves the cursor.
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
