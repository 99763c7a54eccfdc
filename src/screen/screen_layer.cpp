/*
 * Gives the other screen parts their shared ways of writing: colours, the two side lines, saved
 * cursors and rows, and formatted numbers. The side-line functions all take their place from
 * side_line_position, which follows the board's orientation, so nothing else needs to know which
 * side is drawn at the top. Cursor states go on a stack kept by the canvas and come back in
 * reverse order, while a row's tail is handed to the caller to keep. Numbers pass through
 * format_using, which finds the fields and fills them by way of fixed_text.
 */
#include "screen/screen_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "screen/board_view.h"

namespace gp {

void select_normal_colour(Canvas& canvas) {
  canvas.screen().color(canvas.palette().white, canvas.display().back_colour);
}

void set_side_colour(Canvas& canvas, Side side, int style) {
  const int base =
      side == Side::White ? canvas.display().white_side_colour : canvas.display().black_side_colour;
  const int bright = canvas.palette().bright;
  int fg = 0;
  switch (style) {
    case 0:
      fg = base;
      break;
    case 1:
      fg = base + bright;
      break;
    case 2:
      // The 16 on top of the colour number is what makes the text blink.
      fg = base + bright + 16;
      break;
    default:
      // Leaves before any colour is selected, so an unknown style keeps the current one.
      return;
  }
  canvas.screen().color(fg, canvas.display().back_colour);
}

ScreenPos side_line_position(const BoardOrientation& shown, Side side) {
  const int home_row = side == Side::White ? 1 : shown.board_rows;
  const int shown_row = display_row(shown, home_row);
  // The choice goes by the row as displayed, not by the side, so the two lines change places when
  // the board is turned round.
  const int row = shown_row == 1 ? square_screen_row(1) - 1 : square_screen_row(shown_row) + 2;
  return {row, square_screen_col(1)};
}

void show_side_message(Canvas& canvas, Side side, std::string_view text, int style) {
  TextScreen& screen = canvas.screen();
  const ScreenPos line = side_line_position(canvas.board_orientation(), side);
  screen.locate(line.row, line.col);
  set_side_colour(canvas, side, style);
  screen.print(text);
  // A text that reached column 80 has wrapped: the next row is not ours to blank.
  if (screen.cursor_row() != line.row) return;
  // The column is at most 80 here, so at least one blank follows. "WHITE" from column 29 ends with
  // the cursor at 34, and 81 - 34 = 47 blanks fill the row.
  const int after = screen.cursor_col();
  select_normal_colour(canvas);
  screen.print(std::string(static_cast<std::size_t>(81 - after), ' '));
  // The blanks ran through column 80 and took the cursor along; a prompt or echo that follows must
  // start right after the text.
  screen.locate(line.row, after);
}

std::string side_name(Side side) { return side == Side::White ? "WHITE" : "BLACK"; }

void narrate_question(Canvas& canvas) {
  if (!canvas.narrating()) return;
  const TextScreen& screen = canvas.screen();
  std::string text;
  for (int col = 1; col < screen.cursor_col(); ++col)
    text += static_cast<char>(screen.cell(screen.cursor_row(), col).ch);
  const std::size_t first = text.find_first_not_of(' ');
  // A row with only blanks has nothing to say, and substr would throw on npos.
  if (first == std::string::npos) return;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  canvas.narrate(text);
}

void clear_side_message(Canvas& canvas, Side side) {
  const ScreenPos line = side_line_position(canvas.board_orientation(), side);
  // From column 29 this makes 81 - 29 = 52 blanks, exactly through column 80.
  show_side_message(canvas, side, std::string(static_cast<std::size_t>(81 - line.col), ' '), 0);
}

void place_side_detail(Canvas& canvas, int offset, Side side) {
  const ScreenPos line = side_line_position(canvas.board_orientation(), side);
  TextScreen& screen = canvas.screen();
  if (offset == 1) {
    screen.locate(line.row, line.col);
  } else if (line.row < square_screen_row(1)) {
    // Details run down from a line above the board: line row 4 with offset 2 gives row 7, and
    // column 29 - 28 = 1.
    screen.locate(line.row + offset + 1, line.col - 28);
  } else {
    // Here they run upwards, so a larger offset is a higher row, at column 29 - 17 = 12.
    screen.locate(line.row - offset - 1, line.col - 17);
  }
}

void clear_row(Canvas& canvas, int row) {
  select_normal_colour(canvas);
  canvas.screen().locate(row, 1);
  canvas.screen().print(std::string(TextScreen::kCols, ' '));
}

void save_cursor_state(Canvas& canvas) {
  const TextScreen& screen = canvas.screen();
  canvas.saved_cursor_states().push_back(
      {screen.cursor_row(), screen.cursor_col(), screen.foreground(), screen.background()});
}

void restore_cursor_state(Canvas& canvas) {
  auto& stack = canvas.saved_cursor_states();
  if (stack.empty()) return;
  const CursorState saved = stack.back();
  stack.pop_back();
  canvas.screen().locate(saved.row, saved.col);
  canvas.screen().color(saved.fg, saved.bg);
}

LineTail save_line_tail(const TextScreen& screen, int row, int col) {
  LineTail tail;
  // A column below 1 counts as 1, and one beyond 80 gives an empty tail. restore_line_tail clamps
  // in the same way, so both must get the same column.
  for (int c = std::max(col, 1); c <= TextScreen::kCols; ++c) {
    const Cell cell = screen.cell(row, c);
    tail.characters.push_back(static_cast<char>(cell.ch));
    tail.attributes.push_back(static_cast<char>(cell.attr));
  }
  return tail;
}

void restore_line_tail(TextScreen& screen, int row, int col, const LineTail& tail) {
  screen.locate(row, std::max(col, 1));
  const std::size_t n = std::min(tail.characters.size(), tail.attributes.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Back to unsigned before the split: a char may be signed, and an attribute with its top bit
    // set would turn negative. The last cell's colours stay selected afterwards, so a caller that
    // needs its own must save them.
    const auto attr = static_cast<std::uint8_t>(tail.attributes[i]);
    screen.color(attr_foreground(attr), attr_background(attr));
    screen.put_char(static_cast<std::uint8_t>(tail.characters[i]));
  }
}

namespace {

// Pads but never cuts: 5 gives "05" and 6000 stays "6000".
std::string two_digits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Works downwards from whole hours: 3725.9 gives 1 hour, a rest of 125 whole seconds, then 2
// minutes and 5 seconds, "01:02:05". Fractions are dropped, not rounded.
std::string format_hms(double seconds) {
  if (!(seconds > 0)) seconds = 0;  // a clock never runs backwards; NaN shows as zero too
  long long hours = static_cast<long long>(std::floor(seconds / 3600));
  // Must come before the rest is taken, so that the dropped hours stay in the minutes.
  if (hours > 99) hours = 0;
  const double rest = std::floor(seconds - static_cast<double>(hours) * 3600);
  const long long minutes = static_cast<long long>(std::floor(rest / 60));
  const long long secs =
      static_cast<long long>(std::floor(rest - static_cast<double>(minutes) * 60));
  return two_digits(hours) + ":" + two_digits(minutes) + ":" + two_digits(secs);
}

int centre_column(std::string_view text) {
  // 40.5 - floor(length / 2) always ends in .5; the half goes to the even neighbour.
  const int lower = 40 - static_cast<int>(text.size() / 2);
  // Length 7 gives 40 - 3 = 37, which is odd, so 38; length 5 gives 38, which stays.
  const int column = (lower % 2 == 0) ? lower : lower + 1;
  // A text of 80 characters gives 0, which is no column.
  return std::max(column, 1);
}

void show_shot_rule(Canvas& canvas, const GameSetup& setup) {
  TextScreen& screen = canvas.screen();
  select_normal_colour(canvas);
  screen.locate(1, 53);
  // The legends differ in length, so the old one is blanked first. The 28 blanks end at column 80,
  // and the cursor has to be placed again.
  screen.print(std::string(28, ' '));
  const std::string word = setup.game_mode == GameMode::kSoccer ? "KICK" : "SLAP";
  screen.locate(1, 53);
  screen.print(setup.backward_shots_ok ? "BACK " + word + "S OK" : "NO BACK " + word + "S");
}

void show_draw_countdown(Canvas& canvas, const GameRecord& game) {
  TextScreen& screen = canvas.screen();
  const BoardOrientation shown = canvas.board_orientation();
  const int top = square_screen_row(shown.board_rows / 2 + 1);
  const int col = square_screen_col(shown.board_cols + 1) + 1;
  // The number is checked before side_from_number turns it into a side.
  if (game.draw_pending && is_side_number(game.draw_side)) {
    const Side refusing = side_from_number(game.draw_side);
    const Side other = opponent(refusing);
    set_side_colour(canvas, other, 0);
    screen.locate(top, col);
    screen.print("DRAW IN");
    screen.locate(top + 1, col);
    // Rounds left, held at 0 once the round is reached: draw_round 40 in round 35 shows 5.
    print_using(canvas.screen(), "#####",
                {static_cast<double>(std::max(game.draw_round - game.round_no, 0))});
    screen.locate(top + 2, col);
    print_using(
        canvas.screen(), "  (##)",
        {static_cast<double>(game.draw_saved_count[refusing] - game.draw_saved_count[other])});
  } else {
    select_normal_colour(canvas);
    // Blanks the same three rows that the panel uses, or an ended countdown would stay on the
    // screen.
    for (int row = top; row <= top + 2; ++row) {
      screen.locate(row, col);
      screen.print(std::string(static_cast<std::size_t>(std::max(81 - col, 0)), ' '));
    }
  }
  select_normal_colour(canvas);
}

namespace {

// Decimal text of a value with a fixed number of digits after the point, rounded half away
// from zero, never "-0".
std::string fixed_text(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Rounded before printing because "%.*f" alone usually takes exact halves to the even digit: 2.5
  // with no decimals would give "2", and here gives "3".
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // drops the sign of -0
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  return buffer;
}

struct Field {
  std::size_t length = 0;  // characters of the pattern it covers
  int decimals = 0;
};

// The numeric field starting at pattern[i] ('#'), or length 0 when none starts there.
Field field_at(std::string_view pattern, std::size_t i) {
  Field f;
  std::size_t j = i;
  while (j < pattern.size() && pattern[j] == '#') ++j;
  if (j == i) return f;
  // A point belongs to the field only with a "#" behind it; in "##." the field ends before the
  // point, which is then copied as text. "#.##" gives length 4 and 2 decimals.
  if (j + 1 < pattern.size() && pattern[j] == '.' && pattern[j + 1] == '#') {
    std::size_t k = j + 1;
    while (k < pattern.size() && pattern[k] == '#') ++k;
    f.decimals = static_cast<int>(k - j - 1);
    j = k;
  }
  f.length = j - i;
  return f;
}

}  // namespace

std::string format_using(std::string_view pattern, std::initializer_list<double> values) {
  std::string out;
  auto next_value = values.begin();
  for (std::size_t i = 0; i < pattern.size();) {
    const Field field = field_at(pattern, i);
    if (field.length == 0) {
      out.push_back(pattern[i++]);
      continue;
    }
    if (next_value == values.end()) break;
    const std::string text = fixed_text(*next_value++, field.decimals);
    // The sign and the point take up columns too. 1234567 in "######" comes out as "%1234567",
    // which pushes later text to the right; 3 in "(##)" gives "( 3)".
    if (text.size() > field.length) {
      out += "%" + text;
    } else {
      out += std::string(field.length - text.size(), ' ') + text;
    }
    i += field.length;
  }
  return out;
}

void print_using(TextScreen& screen, std::string_view pattern,
                 std::initializer_list<double> values) {
  screen.print(format_using(pattern, values));
}

}  // namespace gp
