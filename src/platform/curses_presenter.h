// The presenter: the only code that draws on the terminal. It copies frames (see frame.h) to
// ncurses, sending only the cells that changed since the last frame.
#pragma once

#include <cstdint>
#include <map>

#include "platform/debug_log.h"
#include "platform/frame.h"

namespace gp {

class CursesPresenter {
 public:
  // colours: what the terminal has (COLORS; below 8 means monochrome attributes only);
  // can_blink: the terminal has a blink attribute; white_on_black_as_default: cells of white
  // or bright white on black use the terminal's default colours (use_default_colors is on).
  CursesPresenter(DebugLog& log, int colours, bool can_blink,
                  bool white_on_black_as_default = false);

  // Sends the frame; only changed cells unless the size changed or invalidate() was called.
  void show(const Frame& frame);
  // The terminal may have lost what was drawn (after a suspend or a resize): redraw it all.
  void invalidate();
  bool can_blink() const { return can_blink_; }

 private:
  // The ncurses attribute and colour pair for a cell.
  void style_of(const PresentedCell& cell, std::uint32_t& attrs, short& pair);
  short pair_for(int fg, int bg);

  DebugLog& log_;
  int colours_;
  bool can_blink_;
  bool white_on_black_as_default_;
  Frame shown_;
  bool valid_ = false;
  bool cursor_shown_ = false;
  std::map<int, short> pairs_;
};

}  // namespace gp
