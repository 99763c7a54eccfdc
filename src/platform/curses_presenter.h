// The presenter: the only code that draws on the terminal. It copies frames (see frame.h) to
// ncurses, sending only the cells that changed since the last frame.
#pragma once

#include <cstdint>
#include <map>

#include "platform/debug_log.h"
#include "platform/frame.h"

namespace gp {

// How a cell shows where no colour is sent (a monochrome run, a terminal without colours): in
// the terminal's own two colours, whichever way round they are, a background other than black
// as reverse video and a bright foreground as bold, so that the board reads on a light terminal
// as on a dark one. A full block is a blank in its colour, and a glyph in its background's
// colour a blank, so the squares are blanks in normal or reverse video.
struct MonochromeCell {
  char32_t ch = U' ';
  bool reverse = false;
  bool bold = false;
  bool operator==(const MonochromeCell&) const = default;
};
MonochromeCell monochrome_cell(const PresentedCell& cell);

class CursesPresenter {
 public:
  // colours: what the terminal has (COLORS; below 8 means monochrome attributes only);
  // can_blink: the terminal has a blink attribute; monochrome: a monochrome run, which sends
  // no colour whatever the terminal has (see monochrome_cell).
  CursesPresenter(DebugLog& log, int colours, bool can_blink, bool monochrome = false);

  // Sends the frame; only changed cells unless the size changed or invalidate() was called.
  void show(const Frame& frame);
  // The terminal may have lost what was drawn (after a suspend or a resize): redraw it all.
  void invalidate();
  bool can_blink() const { return can_blink_; }

 private:
  // The character, ncurses attributes and colour pair a cell is sent with.
  struct Look {
    char32_t ch;
    std::uint32_t attrs;
    short pair;
  };
  Look look_of(const PresentedCell& cell);
  short pair_for(int fg, int bg);

  DebugLog& log_;
  int colours_;
  bool can_blink_;
  bool monochrome_;
  Frame shown_;
  bool valid_ = false;
  bool cursor_shown_ = false;
  std::map<int, short> pairs_;
};

}  // namespace gp
