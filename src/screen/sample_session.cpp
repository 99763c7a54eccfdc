/*
 * Runs one fixed sequence on the console: start-up, default colours and an 8 x 8 board written to
 * the shared state, the orientation question, the board with its legends, then a key and a plain
 * screen. The state is filled first because the drawing that follows takes its colours and sizes
 * from there.
 */
#include "screen/sample_session.h"

#include "screen/board_view.h"
#include "screen/mouse.h"
#include "screen/prompts.h"
#include "screen/sample_position.h"
#include "screen/screen_layer.h"

namespace gp {

int run_sample_session(Console& console, const StartupOptions& options, const char* no_color_env) {
  start_up(console, options, no_color_env);
  SharedState& s = console.state();
  TextScreen& screen = console.screen();
  s.back_colour = s.colour_display ? 1 : 0;
  s.border_colour = s.colour_display ? 1 : 0;
  const Palette& pal = console.palette();
  s.white_side_colour = pal.white;
  s.black_side_colour = pal.red;
  s.tie_colour = pal.green;
  s.board_rows = 8;
  s.board_cols = 8;

  screen.color(pal.white, s.back_colour);
  screen.set_border(s.border_colour);
  screen.clear();
  ask_board_orientation(console);

  Position board = sample_position();
  draw_board(console, board);
  show_shot_rule(console);
  show_side_message(console, kWhite, "WHITE", 1);
  show_side_message(console, kBlack, "BLACK", 1);
  const std::string notice = "PRESS ANY KEY TO END";
  screen.locate(22, centre_column(notice));
  screen.print(notice);
  // Keys typed earlier are discarded first, so the sample stays up until a new one comes.
  wait_any_key(console);

  mouse_hide(console);
  screen.color(7, 0);
  screen.set_border(0);
  screen.clear();
  console.flush();
  return 0;
}

}  // namespace gp
