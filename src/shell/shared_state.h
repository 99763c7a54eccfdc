// The one record of shared state for the whole run, owned by the game shell and passed by
// reference to every part that reads or changes it. Flags are bool here; where a flag is
// written to a file it becomes -1 (true) or 0 (false). Arrays indexed by side have slot 0
// unused (or, for match_score, slot 0 = ties).
#pragma once

#include <array>
#include <string>

#include "rules/position.h"

namespace gp {

struct SharedState {
  // Start-up flags.
  bool colour_display = true;
  bool sound_on = true;
  bool mouse_disabled = false;
  bool alt_mono_glyphs = false;
  int debug_level = 0;  // 0..2, cycled with Ctrl+D in the quit box
  int max_level = 9;
  bool clock_running = false;
  bool quit_req = false;
  bool hung_up = false;  // the terminal went away (SIGHUP): write nothing more to it

  // Options.
  int game_mode = 1;  // 1 hockey, 2 soccer
  std::array<int, 3> attacker_count{0, 3, 3};
  std::array<int, 3> defender_count{0, 2, 2};
  bool backward_shots_ok = false;
  int level = 0;  // 1..max_level once shown
  std::array<int, 3> player_type{0, 1, 1};  // 1 keyboard, 2 computer
  float pause_secs = 1.0f;  // 0.1..9.9, single precision
  bool allow_draw_offers = false;
  bool white_home_at_bottom = false;
  int board_rows = 0;
  int board_cols = 0;
  int start_row = 0;
  int start_col = 0;
  std::array<int, 3> goal_row{0, 0, 0};  // goal_row[1] = board_rows, goal_row[2] = 1

  // Game progress.
  int game_no = 0;
  int round_no = 0;
  int move_no = 0;
  int round_side = 2;
  int side_to_move = 2;
  bool game_over = false;
  int winner = 0;  // 0 draw, 1 White, 2 Black
  std::array<int, 3> match_score{0, 0, 0};  // ties, White wins, Black wins
  bool resumed_game = false;
  bool special_exit = false;
  int special_code = 0;  // 1 restart turn, 2 abort game, 3 quit, 5 accept current best move
  bool offer_draw_now = false;
  bool draw_pending = false;
  int draw_side = 0;
  int draw_round = 0;
  std::array<int, 3> draw_saved_count{0, 0, 0};

  // Results of position_status for the game position.
  std::array<int, 3> side_mobility{0, 0, 0};
  std::array<int, 3> side_status{0, 0, 0};

  // Clocks, counted by the one-second event while clock_running.
  double game_seconds = 0;
  std::array<double, 3> side_seconds{0, 0, 0};
  std::array<double, 3> move_seconds{0, 0, 0};

  // Colours (PC colour numbers).
  int back_colour = 1;
  int border_colour = 1;
  int white_side_colour = 7;
  int black_side_colour = 4;
  int tie_colour = 2;

  // The game itself.
  Position game_board{};
  PositionHistory position_history{};
  ChosenMove chosen_move{};

  std::string title_text;
  bool viewer_ready = false;
};

}  // namespace gp
