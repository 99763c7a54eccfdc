#include "shell/title_screen.h"

#include <array>
#include <cmath>
#include <string>

namespace gp {

namespace {

constexpr std::array<unsigned char, 4> kSpinnerFrames{'/', '\\', 179, 196};

class Spinner {
 public:
  Spinner(Canvas& canvas, Input& input, Random& random, bool colour_display)
      : canvas_(canvas), input_(input), random_(random), colour_(colour_display) {}

  // Draws the next frame on the cell at the cursor, in a random bright colour on a colour
  // display, then waits for the time of day to change (one clock tick).
  void step() {
    index_ = index_ % 4 + 1;
    TextScreen& screen = canvas_.screen();
    if (colour_) {
      screen.set_foreground(static_cast<int>(std::floor(random_.next() * 7 + 1)) + 8);
    }
    const int row = screen.cursor_row();
    const int col = screen.cursor_col();
    screen.put_char(kSpinnerFrames[static_cast<std::size_t>(index_ - 1)]);
    screen.locate(row, col);
    const double shown_at = input_.time_of_day();
    for (;;) {
      input_.dispatch();
      if (input_.time_of_day() != shown_at) return;
      input_.idle();
    }
  }

 private:
  Canvas& canvas_;
  Input& input_;
  Random& random_;
  bool colour_;
  int index_ = 0;
};

// Waits until at least a second of the time of day has passed (or midnight came).
void wait_one_second(Input& input) {
  const double t0 = input.time_of_day();
  while (std::fabs(input.time_of_day() - t0) < 1.0) {
    input.dispatch();
    input.idle();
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

void show_title_screen(Canvas& canvas, Input& input, Random& random, bool colour_display,
                       bool sound_on, std::string_view title,
                       const std::vector<std::string>& file_notices) {
  TextScreen& screen = canvas.screen();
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
  wait_one_second(input);
  screen.newline();
  screen.print("PRESS SPACE BAR TO BEGIN-");
  canvas.narrate("PRESS SPACE BAR TO BEGIN");
  Spinner spinner(canvas, input, random, colour_display);
  spinner.step();
  if (sound_on) input.speaker().beep(50, 0.1);
  input.discard_keys();
  for (;;) {
    if (!input.poll_key().empty()) return;
    spinner.step();
  }
}

}  // namespace gp
