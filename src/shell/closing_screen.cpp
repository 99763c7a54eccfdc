/*
 * Draws a boxed farewell, plays a tune and waits for a time limit, a key or a lost terminal,
 * whichever comes first. The colours are chosen once and used for both the box and the notice.
 * Everything is drawn and flushed before the wait starts, and the wait itself polls the input, so
 * events are still served while the screen is up.
 */
#include "shell/closing_screen.h"

#include <string>
#include <string_view>

#include "screen/screen_layer.h"

namespace gp {

namespace {

// Code page 437 double-line box characters.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';

constexpr int kBoxTop = 8;
constexpr int kBoxWidth = 44;
// (80 - 44) / 2 + 1 = 19, so the box covers columns 19 to 62.
constexpr int kBoxLeft = (80 - kBoxWidth) / 2 + 1;

constexpr std::string_view kFarewellTune = "MBMLT180L16O3CEG>C";

struct ClosingColours {
  int text_fg;
  int title_fg;
  int bg;
  int border;
};

ClosingColours closing_colours(bool colour_display) {
  if (colour_display) return {7, 14, 1, 1};  // white and yellow on blue
  return {7, 15, 0, 0};
}

void print_box_line(TextScreen& screen, int row, char left, char fill, char right) {
  screen.locate(row, kBoxLeft);
  screen.put_char(static_cast<std::uint8_t>(left));
  screen.print(std::string(kBoxWidth - 2, fill));
  screen.put_char(static_cast<std::uint8_t>(right));
}

void print_centred(TextScreen& screen, int row, std::string_view text) {
  screen.locate(row, centre_column(text));
  screen.print(text);
}

void draw_closing_screen(TextScreen& screen, const ClosingColours& colours) {
  screen.set_border(colours.border);
  screen.color(colours.text_fg, colours.bg);
  screen.clear();

  // The box takes rows 8 to 16, which leaves row 17 free above the notice row.
  const int bottom = kBoxTop + 8;
  print_box_line(screen, kBoxTop, kTopLeft, kHorizontal, kTopRight);
  // The sides are printed with blanks between them, so these rows must be drawn before the texts.
  for (int row = kBoxTop + 1; row < bottom; ++row)
    print_box_line(screen, row, kVertical, ' ', kVertical);
  print_box_line(screen, bottom, kBottomLeft, kHorizontal, kBottomRight);

  screen.color(colours.title_fg, colours.bg);
  print_centred(screen, kBoxTop + 2, "G R I D P U C K");
  screen.color(colours.text_fg, colours.bg);
#ifdef GRIDPUCK_VERSION
  print_centred(screen, kBoxTop + 3, "VERSION " GRIDPUCK_VERSION);
#endif
  print_centred(screen, kBoxTop + 5, "THANK YOU FOR PLAYING.");
  print_centred(screen, kBoxTop + 6, "GOODBYE, AND COME BACK FOR A REMATCH!");
  // Parks the cursor on the last row, away from the box.
  screen.locate(TextScreen::kRows, 1);
}

}  // namespace

void show_closing_screen(Canvas& canvas, Input& input, std::string_view notice) {
  if (canvas.display().hung_up) return;
  const ClosingColours colours = closing_colours(canvas.display().colour_display);
  draw_closing_screen(canvas.screen(), colours);
  if (!notice.empty()) {
    canvas.screen().color(colours.title_fg, colours.bg);
    // Cut to 80 characters, since a longer notice would wrap to the next row.
    print_centred(canvas.screen(), kClosingNoticeRow, notice.substr(0, TextScreen::kCols));
    canvas.screen().locate(TextScreen::kRows, 1);
  }
  input.flush();
  input.speaker().play(kFarewellTune);  // only while sound_on

  // A key already typed (the answer to the quit box, say) does not cut the screen short.
  input.discard_keys();
  Clock& clock = input.clock();
  // Monotonic time, so setting the system clock neither shortens nor stretches the wait.
  const double start = clock.monotonic_seconds();
  const double shown_for = notice.empty() ? kClosingScreenSeconds : kClosingNoticeSeconds;
  while (clock.monotonic_seconds() - start < shown_for) {
    // The key that ends the wait is consumed here, and a terminal lost meanwhile ends it too.
    if (!input.poll_key().empty() || canvas.display().hung_up) return;
    input.idle();
  }
}

}  // namespace gp
