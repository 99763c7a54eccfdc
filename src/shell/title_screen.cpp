#include "shell/title_screen.h"

#include <array>
#include <cmath>
#include <string>

namespace gp {

namespace {

constexpr std::array<unsigned char, 4> kSpinnerFrames{'/', '\\', 179, 196};

class Spinner {
 public:
  Spinner(ShellConsole& console, bool colour_display)
      : console_(console), colour_(colour_display) {}

  // Draws the next frame on the cell at the cursor, in a random bright colour on a colour
  // display, then waits for the time of day to change (one clock tick).
  void step() {
    index_ = index_ % 4 + 1;
    TextScreen& screen = console_.screen();
    if (colour_) {
      screen.set_foreground(static_cast<int>(std::floor(console_.random().next() * 7 + 1)) + 8);
    }
    const int row = screen.cursor_row();
    const int col = screen.cursor_col();
    screen.put_char(kSpinnerFrames[static_cast<std::size_t>(index_ - 1)]);
    screen.locate(row, col);
    const double shown_at = console_.time_of_day();
    for (;;) {
      console_.dispatch();
      if (console_.time_of_day() != shown_at) return;
      console_.idle();
    }
  }

 private:
  ShellConsole& console_;
  bool colour_;
  int index_ = 0;
};

// Waits until at least a second of the time of day has passed (or midnight came).
void wait_one_second(ShellConsole& console) {
  const double t0 = console.time_of_day();
  while (std::fabs(console.time_of_day() - t0) < 1.0) {
    console.dispatch();
    console.idle();
  }
}

// The lines about the game's files, below the prompt; the cursor goes back to where it was.
void show_file_notices(TextScreen& screen, const std::vector<std::string>& notices) {
  const int row = screen.cursor_row();
  const int col = screen.cursor_col();
  int notice_row = kFileNoticeRow;
  for (const std::string& notice : notices) {
    if (notice_row >= TextScreen::kRows) break;
    screen.locate(notice_row++, 1);
    screen.print(std::string_view(notice).substr(0, TextScreen::kCols));
  }
  screen.locate(row, col);
}

}  // namespace

void show_title_screen(ShellConsole& console, bool colour_display, bool sound_on,
                       std::string_view title, const std::vector<std::string>& file_notices) {
  TextScreen& screen = console.screen();
  if (colour_display) {
    screen.color(14, 1);
    screen.set_border(1);
  } else {
    screen.color(7, 0);
    screen.set_border(0);
  }
  screen.clear();
  screen.locate(1, 1);
  screen.print(title);
  if (title.empty() || title.back() != '.') screen.print(".");
  screen.newline();
  for (std::string_view line : kNoticeLines) {
    screen.print(line);
    screen.newline();
  }
  show_file_notices(screen, file_notices);
  wait_one_second(console);
  screen.newline();
  screen.print("PRESS SPACE BAR TO BEGIN-");
  console.narrate("PRESS SPACE BAR TO BEGIN");
  Spinner spinner(console, colour_display);
  spinner.step();
  if (sound_on) console.beep(50, 0.1);
  console.discard_keys();
  for (;;) {
    if (!console.poll_key().empty()) return;
    spinner.step();
  }
}

}  // namespace gp
