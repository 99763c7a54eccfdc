#include "shell/status_lines.h"

#include <algorithm>
#include <string>

#include "screen/palette.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

constexpr unsigned char kFilledFace = 2;
constexpr unsigned char kOutlinedFace = 1;

void print_at(Console& console, int row, int col, std::string_view text) {
  console.screen().locate(row, col);
  console.screen().print(text);
}

void print_using_at(Console& console, int row, int col, std::string_view pattern, double value) {
  console.screen().locate(row, col);
  print_using(console, pattern, {value});
}

void colour_on_background(Console& console, int fg) {
  console.screen().color(fg, console.state().back_colour);
}

// "F6=" in white, then the face in the side's colour; a side colour equal to the background
// would hide the face, so it is then drawn on black.
void paint_colour_key(Console& console, int col, std::string_view label, unsigned char face,
                      int side_colour) {
  const SharedState& s = console.state();
  select_normal_colour(console);
  print_at(console, 24, col, label);
  const int bg = side_colour == s.back_colour ? console.palette().black : s.back_colour;
  console.screen().color(side_colour, bg);
  console.screen().put_char(face);
  select_normal_colour(console);
}

// On a monochrome display the colour keys do nothing but keep the colours at their defaults.
bool reset_colours_if_monochrome(Console& console) {
  SharedState& s = console.state();
  if (s.colour_display) return false;
  const Palette& p = console.palette();
  s.black_side_colour = p.red;
  s.white_side_colour = p.white;
  s.tie_colour = p.green;
  return true;
}

}  // namespace

void paint_status_frame(Console& console) {
  TextScreen& screen = console.screen();
  select_normal_colour(console);
  screen.set_border(console.state().border_colour);
  screen.clear();
  print_at(console, 25, 1, "F1=QUIT ");
  paint_sound_key(console);
  print_at(console, 25, 18, "F3/F4=WHITE/BLACK");
  paint_player_keys(console);
  print_at(console, 25, 36, "  F5=HELP  ");
  paint_pause(console);
  paint_level_key(console);
  paint_white_colour_key(console);
  paint_black_colour_key(console);
  paint_match_line(console);
}

void paint_game_line(Console& console) {
  const SharedState& s = console.state();
  select_normal_colour(console);
  console.screen().locate(1, 1);
  print_using(console, "GAME:#####  ROUND:#####  MOVE:#####",
              {static_cast<double>(s.game_no), static_cast<double>(s.round_no),
               static_cast<double>(s.move_no)});
  print_at(console, 1, 36, "  PLAYER: ");
  const bool white = s.side_to_move == kWhite;
  console.screen().set_foreground(white ? s.white_side_colour : s.black_side_colour);
  print_at(console, 1, 46, white ? "WHITE" : "BLACK");
  select_normal_colour(console);
}

void paint_sound_key(Console& console) {
  select_normal_colour(console);
  print_at(console, 25, 9, console.state().sound_on ? "F2=MUTE " : "F2=SOUND");
}

void paint_player_keys(Console& console) {
  const SharedState& s = console.state();
  colour_on_background(console, s.white_side_colour);
  print_at(console, 24, 55, "F3:WHITE=" + kPlayerTypeLabels[s.player_type[kWhite] == 2 ? 2 : 1]);
  colour_on_background(console, s.black_side_colour);
  print_at(console, 24, 67, " F4:BLACK=" + kPlayerTypeLabels[s.player_type[kBlack] == 2 ? 2 : 1]);
  select_normal_colour(console);
}

void paint_level_key(Console& console) {
  SharedState& s = console.state();
  s.level = std::clamp(s.level, 1, s.max_level);
  select_normal_colour(console);
  print_using_at(console, 25, 46, "F7/F8=LEVEL (#)", s.level);
}

void paint_pause(Console& console) {
  select_normal_colour(console);
  print_using_at(console, 23, 77, "#.#", console.state().pause_secs);
}

void paint_white_colour_key(Console& console) {
  if (reset_colours_if_monochrome(console)) return;
  paint_colour_key(console, 45, "F6=", kFilledFace, console.state().white_side_colour);
}

void paint_black_colour_key(Console& console) {
  if (reset_colours_if_monochrome(console)) return;
  paint_colour_key(console, 50, "F9=", kOutlinedFace, console.state().black_side_colour);
}

void paint_match_line(Console& console) {
  const SharedState& s = console.state();
  colour_on_background(console, console.palette().magenta);
  print_at(console, 24, 1, "MATCHES: ");
  colour_on_background(console, s.tie_colour);
  print_using_at(console, 24, 10, "TIE:######", s.match_score[0]);
  colour_on_background(console, s.white_side_colour);
  print_using_at(console, 24, 20, "  WHITE:####", s.match_score[1]);
  colour_on_background(console, s.black_side_colour);
  print_using_at(console, 24, 32, "  BLACK:####", s.match_score[2]);
  select_normal_colour(console);
}

void paint_game_clock(Console& console) {
  colour_on_background(console, console.palette().magenta);
  print_at(console, 25, 63, format_hms(console.state().game_seconds));
  select_normal_colour(console);
}

void paint_side_clocks(Console& console) {
  const SharedState& s = console.state();
  colour_on_background(console, s.white_side_colour);
  print_using_at(console, 23, 35, "WHITE:####### SEC", s.side_seconds[kWhite]);
  colour_on_background(console, s.black_side_colour);
  print_using_at(console, 23, 52, "  BLACK:####### SEC", s.side_seconds[kBlack]);
  if (s.clock_running) {
    const int side = s.side_to_move == kWhite ? kWhite : kBlack;
    set_side_colour(console, side, 0);
    print_using_at(console, 23, 1, "CURRENT MOVE:####### SEC", s.move_seconds[side]);
  } else {
    select_normal_colour(console);
    print_at(console, 23, 1, std::string(34, ' '));
  }
  select_normal_colour(console);
}

void paint_time_of_day(Console& console) {
  colour_on_background(console, console.palette().cyan);
  print_at(console, 25, 72, console.platform().clock().time_of_day_text());
  select_normal_colour(console);
}

}  // namespace gp
