#include "shell/status_lines.h"

#include <algorithm>
#include <string>

#include "screen/palette.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

constexpr unsigned char kFilledFace = 2;
constexpr unsigned char kOutlinedFace = 1;

void print_at(ShellConsole& console, int row, int col, std::string_view text) {
  console.screen().locate(row, col);
  console.screen().print(text);
}

void print_using_at(ShellConsole& console, int row, int col, std::string_view pattern, double value) {
  console.screen().locate(row, col);
  print_using(console, pattern, {value});
}

void colour_on_background(ShellConsole& console, int fg) {
  console.screen().color(fg, console.display().back_colour);
}

// "F6=" in white, then the face in the side's colour; a side colour equal to the background
// would hide the face, so it is then drawn on black.
void paint_colour_key(ShellConsole& console, int col, std::string_view label, unsigned char face,
                      int side_colour) {
  const SharedState& s = console.state();
  select_normal_colour(console);
  print_at(console, 24, col, label);
  const int bg = side_colour == s.display.back_colour ? console.palette().black : s.display.back_colour;
  console.screen().color(side_colour, bg);
  console.screen().put_char(face);
  select_normal_colour(console);
}

// On a monochrome display the colour keys do nothing but keep the colours at their defaults.
bool reset_colours_if_monochrome(ShellConsole& console) {
  SharedState& s = console.state();
  if (s.display.colour_display) return false;
  const Palette& p = console.palette();
  s.display.black_side_colour = p.red;
  s.display.white_side_colour = p.white;
  s.display.tie_colour = p.green;
  return true;
}

}  // namespace

void paint_status_frame(ShellConsole& console) {
  TextScreen& screen = console.screen();
  select_normal_colour(console);
  screen.set_border(console.display().border_colour);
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

void paint_game_line(ShellConsole& console) {
  const SharedState& s = console.state();
  select_normal_colour(console);
  console.screen().locate(1, 1);
  print_using(console, "GAME:#####  ROUND:#####  MOVE:#####",
              {static_cast<double>(s.match.game_no), static_cast<double>(s.game.round_no),
               static_cast<double>(s.game.move_no)});
  print_at(console, 1, 36, "  PLAYER: ");
  const bool white = s.game.side_to_move == kWhite;
  console.screen().set_foreground(white ? s.display.white_side_colour : s.display.black_side_colour);
  print_at(console, 1, 46, white ? "WHITE" : "BLACK");
  select_normal_colour(console);
}

void paint_sound_key(ShellConsole& console) {
  select_normal_colour(console);
  print_at(console, 25, 9, console.display().sound_on ? "F2=MUTE " : "F2=SOUND");
}

void paint_player_keys(ShellConsole& console) {
  const SharedState& s = console.state();
  colour_on_background(console, s.display.white_side_colour);
  print_at(console, 24, 55, "F3:WHITE=" + kPlayerTypeLabels[s.players.played_by_computer(kWhite) ? 2 : 1]);
  colour_on_background(console, s.display.black_side_colour);
  print_at(console, 24, 67, " F4:BLACK=" + kPlayerTypeLabels[s.players.played_by_computer(kBlack) ? 2 : 1]);
  select_normal_colour(console);
}

void paint_level_key(ShellConsole& console) {
  SharedState& s = console.state();
  s.turn.level = std::clamp(s.turn.level, 1, s.run.max_level);
  select_normal_colour(console);
  print_using_at(console, 25, 46, "F7/F8=LEVEL (#)", s.turn.level);
}

void paint_pause(ShellConsole& console) {
  select_normal_colour(console);
  print_using_at(console, 23, 77, "#.#", console.players().pause_secs);
}

void paint_white_colour_key(ShellConsole& console) {
  if (reset_colours_if_monochrome(console)) return;
  paint_colour_key(console, 45, "F6=", kFilledFace, console.display().white_side_colour);
}

void paint_black_colour_key(ShellConsole& console) {
  if (reset_colours_if_monochrome(console)) return;
  paint_colour_key(console, 50, "F9=", kOutlinedFace, console.display().black_side_colour);
}

void paint_match_line(ShellConsole& console) {
  const SharedState& s = console.state();
  colour_on_background(console, console.palette().magenta);
  print_at(console, 24, 1, "MATCHES: ");
  colour_on_background(console, s.display.tie_colour);
  print_using_at(console, 24, 10, "TIE:######", s.match.match_score[0]);
  colour_on_background(console, s.display.white_side_colour);
  print_using_at(console, 24, 20, "  WHITE:####", s.match.match_score[1]);
  colour_on_background(console, s.display.black_side_colour);
  print_using_at(console, 24, 32, "  BLACK:####", s.match.match_score[2]);
  select_normal_colour(console);
}

void paint_game_clock(ShellConsole& console) {
  colour_on_background(console, console.palette().magenta);
  print_at(console, 25, 63, format_hms(console.game().game_seconds));
  select_normal_colour(console);
}

void paint_side_clocks(ShellConsole& console) {
  const SharedState& s = console.state();
  colour_on_background(console, s.display.white_side_colour);
  print_using_at(console, 23, 35, "WHITE:####### SEC", s.game.side_seconds[kWhite]);
  colour_on_background(console, s.display.black_side_colour);
  print_using_at(console, 23, 52, "  BLACK:####### SEC", s.game.side_seconds[kBlack]);
  if (s.run.clock_running) {
    const int side = s.game.side_to_move == kWhite ? kWhite : kBlack;
    set_side_colour(console, side, 0);
    print_using_at(console, 23, 1, "CURRENT MOVE:####### SEC", s.match.move_seconds[side]);
  } else {
    select_normal_colour(console);
    print_at(console, 23, 1, std::string(34, ' '));
  }
  select_normal_colour(console);
}

void paint_time_of_day(ShellConsole& console) {
  colour_on_background(console, console.palette().cyan);
  print_at(console, 25, 72, console.platform().clock().time_of_day_text());
  select_normal_colour(console);
}

}  // namespace gp
