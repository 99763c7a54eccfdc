#include "shell/status_lines.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "screen/palette.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

constexpr unsigned char kFilledFace = 2;
constexpr unsigned char kOutlinedFace = 1;

// The function-key legend: every label of rows 24 and 25 with its place and its key. A label
// whose text is fixed is painted from here by paint_status_frame; the others are painted by
// their own painters at the place given here, their text followed by what changes (the sound
// word, the level, a face, a player type). A click on a label's columns is its key, but only
// while the label's text is on the screen, so the same cells showing something else stay
// ordinary cells.
struct LegendLabel {
  int row;
  int col;
  std::string_view text;  // the label's fixed text, from col
  int width;              // the columns a click may hit, from col
  Key key;
  bool fixed;  // the whole label is its text
};

constexpr LegendLabel kLegend[] = {
    {25, 1, "F1=QUIT", 7, key::kF1, true},
    {25, 9, "F2=", 8, key::kF2, false},  // "F2=MUTE " / "F2=SOUND"
    {25, 18, "F3/", 3, key::kF3, true},  // "F3/F4=WHITE/BLACK": each half its key
    {25, 21, "F4=", 3, key::kF4, true},
    {25, 24, "WHITE/", 6, key::kF3, true},
    {25, 30, "BLACK", 5, key::kF4, true},
    {25, 38, "F5=HELP", 7, key::kF5, true},
    {25, 46, "F7/", 3, key::kF7, false},  // "F7/F8=LEVEL (n)"
    {25, 49, "F8=", 3, key::kF8, false},
    {24, 45, "F6=", 4, key::kF6, false},         // and White's face
    {24, 50, "F9=", 4, key::kF9, false},         // and Black's face
    {24, 55, "F3:WHITE=", 12, key::kF3, false},  // and White's player type
    {24, 68, "F4:BLACK=", 12, key::kF4, false},  // and Black's player type
};

// The label of a key on a row (F3 and F4 have one on each).
constexpr const LegendLabel& legend_label(Key key, int row) {
  for (const LegendLabel& label : kLegend)
    if (label.key == key && label.row == row) return label;
  return kLegend[0];
}

bool shows_text(const TextScreen& screen, int row, int col, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen.cell(row, col + static_cast<int>(i)).ch != static_cast<unsigned char>(text[i]))
      return false;
  }
  return true;
}

void print_at(Canvas& canvas, int row, int col, std::string_view text) {
  canvas.screen().locate(row, col);
  canvas.screen().print(text);
}

void print_using_at(Canvas& canvas, int row, int col, std::string_view pattern, double value) {
  canvas.screen().locate(row, col);
  print_using(canvas.screen(), pattern, {value});
}

void colour_on_background(Canvas& canvas, int fg) {
  canvas.screen().color(fg, canvas.display().back_colour);
}

// "F6=" in white, then the face in the side's colour; a side colour equal to the background
// would hide the face, so it is then drawn on black.
void paint_colour_key(Canvas& canvas, const LegendLabel& label, unsigned char face,
                      int side_colour) {
  const DisplaySettings& display = canvas.display();
  select_normal_colour(canvas);
  print_at(canvas, label.row, label.col, label.text);
  const int bg = side_colour == display.back_colour ? canvas.palette().black : display.back_colour;
  canvas.screen().color(side_colour, bg);
  canvas.screen().put_char(face);
  select_normal_colour(canvas);
}

// On a monochrome display the colour keys do nothing but keep the colours at their defaults.
bool reset_colours_if_monochrome(const Canvas& canvas, DisplaySettings& display) {
  if (display.colour_display) return false;
  const Palette& p = canvas.palette();
  display.black_side_colour = p.red;
  display.white_side_colour = p.white;
  display.tie_colour = p.green;
  return true;
}

// A side's wins on the match line: two blanks, the label and the count in four columns. A
// count too wide for them takes the blanks before the label, so the field keeps its twelve
// columns and the next field its place: every count a tally holds is shown whole.
std::string win_tally_field(std::string_view label, int count) {
  constexpr std::size_t kFieldWidth = 12;
  constexpr std::size_t kCountWidth = 4;
  const std::string number = std::to_string(count);
  const std::size_t count_width = std::max(number.size(), kCountWidth);
  const std::size_t used = label.size() + count_width;
  const std::size_t lead = used < kFieldWidth ? kFieldWidth - used : 0;
  return std::string(lead, ' ') + std::string(label) +
         std::string(count_width - number.size(), ' ') + number;
}

}  // namespace

void paint_status_frame(Canvas& canvas, SharedState& s) {
  TextScreen& screen = canvas.screen();
  select_normal_colour(canvas);
  screen.set_border(s.display.border_colour);
  screen.clear();
  for (const LegendLabel& label : kLegend)
    if (label.fixed) print_at(canvas, label.row, label.col, label.text);
  paint_sound_key(canvas);
  paint_player_keys(canvas, s.players);
  paint_pause(canvas, s.players);
  paint_level_key(canvas, s.turn, s.run.max_level);
  paint_white_colour_key(canvas, s.display);
  paint_black_colour_key(canvas, s.display);
  paint_match_line(canvas, s.match);
}

void paint_game_line(Canvas& canvas, const SharedState& s) {
  select_normal_colour(canvas);
  canvas.screen().locate(1, 1);
  print_using(canvas.screen(), "GAME:#####  ROUND:#####  MOVE:#####",
              {static_cast<double>(s.match.game_no), static_cast<double>(s.game.round_no),
               static_cast<double>(s.game.move_no)});
  print_at(canvas, 1, 36, "  PLAYER: ");
  const bool white = s.game.side_to_move == Side::White;
  canvas.screen().set_foreground(white ? s.display.white_side_colour : s.display.black_side_colour);
  print_at(canvas, 1, 46, white ? "WHITE" : "BLACK");
  select_normal_colour(canvas);
}

void paint_sound_key(Canvas& canvas) {
  select_normal_colour(canvas);
  const LegendLabel& label = legend_label(key::kF2, 25);
  print_at(canvas, label.row, label.col,
           std::string(label.text) + (canvas.display().sound_on ? "MUTE " : "SOUND"));
}

void paint_player_keys(Canvas& canvas, const PlayerSettings& players) {
  const DisplaySettings& display = canvas.display();
  const LegendLabel& white = legend_label(key::kF3, 24);
  const LegendLabel& black = legend_label(key::kF4, 24);
  colour_on_background(canvas, display.white_side_colour);
  print_at(
      canvas, white.row, white.col,
      std::string(white.text) + kPlayerTypeLabels[players.played_by_computer(Side::White) ? 2 : 1]);
  // The blank that parts the two keys is Black's.
  colour_on_background(canvas, display.black_side_colour);
  print_at(canvas, black.row, black.col - 1,
           " " + std::string(black.text) +
               kPlayerTypeLabels[players.played_by_computer(Side::Black) ? 2 : 1]);
  select_normal_colour(canvas);
}

void paint_level_key(Canvas& canvas, TurnState& turn, int max_level) {
  turn.level = std::clamp(turn.level, 1, max_level);
  select_normal_colour(canvas);
  const LegendLabel& down = legend_label(key::kF7, 25);
  const LegendLabel& up = legend_label(key::kF8, 25);
  print_using_at(canvas, down.row, down.col,
                 std::string(down.text) + std::string(up.text) + "LEVEL (#)", turn.level);
}

void paint_pause(Canvas& canvas, const PlayerSettings& players) {
  select_normal_colour(canvas);
  print_using_at(canvas, 23, 77, "#.#", players.pause_secs);
}

void paint_white_colour_key(Canvas& canvas, DisplaySettings& display) {
  if (reset_colours_if_monochrome(canvas, display)) return;
  paint_colour_key(canvas, legend_label(key::kF6, 24), kFilledFace, display.white_side_colour);
}

void paint_black_colour_key(Canvas& canvas, DisplaySettings& display) {
  if (reset_colours_if_monochrome(canvas, display)) return;
  paint_colour_key(canvas, legend_label(key::kF9, 24), kOutlinedFace, display.black_side_colour);
}

void paint_match_line(Canvas& canvas, const MatchRecord& match) {
  const DisplaySettings& display = canvas.display();
  colour_on_background(canvas, canvas.palette().magenta);
  print_at(canvas, 24, 1, "MATCHES: ");
  colour_on_background(canvas, display.tie_colour);
  print_using_at(canvas, 24, 10, "TIE:######", match.match_score[0]);
  colour_on_background(canvas, display.white_side_colour);
  print_at(canvas, 24, 20, win_tally_field("WHITE:", match.match_score[1]));
  colour_on_background(canvas, display.black_side_colour);
  print_at(canvas, 24, 32, win_tally_field("BLACK:", match.match_score[2]));
  select_normal_colour(canvas);
}

void paint_game_clock(Canvas& canvas, const GameRecord& game) {
  colour_on_background(canvas, canvas.palette().magenta);
  print_at(canvas, 25, 63, format_hms(game.game_seconds));
  select_normal_colour(canvas);
}

void paint_side_clocks(Canvas& canvas, const SharedState& s) {
  colour_on_background(canvas, s.display.white_side_colour);
  print_using_at(canvas, 23, 35, "WHITE:####### SEC", s.game.side_seconds[Side::White]);
  colour_on_background(canvas, s.display.black_side_colour);
  print_using_at(canvas, 23, 52, "  BLACK:####### SEC", s.game.side_seconds[Side::Black]);
  if (s.run.clock_running) {
    const Side side = s.game.side_to_move == Side::White ? Side::White : Side::Black;
    set_side_colour(canvas, side, 0);
    print_using_at(canvas, 23, 1, "CURRENT MOVE:####### SEC", s.match.move_seconds[side]);
  } else {
    select_normal_colour(canvas);
    print_at(canvas, 23, 1, std::string(34, ' '));
  }
  select_normal_colour(canvas);
}

Key legend_key_at(const TextScreen& screen, int row, int col) {
  for (const LegendLabel& label : kLegend) {
    if (label.row != row || col < label.col || col >= label.col + label.width) continue;
    if (shows_text(screen, label.row, label.col, label.text)) return label.key;
  }
  return key::kNone;
}

void paint_time_of_day(Canvas& canvas, Clock& clock) {
  colour_on_background(canvas, canvas.palette().cyan);
  print_at(canvas, 25, 72, clock.time_of_day_text());
  select_normal_colour(canvas);
}

}  // namespace gp
