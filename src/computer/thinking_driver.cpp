#include "computer/thinking_driver.h"

#include <cmath>

namespace gp {

namespace {

constexpr int kComputerPlayer = 2;
constexpr int kLastWordyRound = 20;
constexpr char kEscape = 27;
constexpr char kAbortKey = '!';
constexpr const char* kAbortTune = "MBMLT255L64O3G#GF#FEDC";

}  // namespace

ComputerPlayer::ComputerPlayer(Rules& rules, ComputerUi& ui, SearchMode mode)
    : rules_(rules),
      state_(rules.state()),
      ui_(ui),
      search_(rules, ui.search_display(), *this, mode),
      draw_offers_(rules, ui) {}

const char* ComputerPlayer::thinking_text(int round_no) {
  return round_no <= kLastWordyRound ? "THINKING" : "\x10\x11";
}

bool ComputerPlayer::computer_turn(Position& game_board) {
  for (;;) {
    state_.special_exit = false;
    ui_.show_side_message(state_.side_to_move, thinking_text(state_.round_no), 2);
    think_and_move(game_board);
    if (!state_.special_exit) return false;
    switch (state_.special_code) {
      case stop_code::kRestartTurn:
        // The player type is read afresh: a side handed to the keyboard meanwhile is left to
        // the caller, which starts the turn again; a changed level takes effect here.
        if (state_.player_type[state_.side_to_move] == kComputerPlayer) continue;
        return false;
      case stop_code::kAbortGame:
        ui_.clear_side_message(state_.side_to_move);
        state_.game_over = true;
        state_.winner = 0;
        return false;
      case stop_code::kQuit:
        return true;
      default:
        return false;
    }
  }
}

void ComputerPlayer::think_and_move(Position& game_board) {
  state_.special_exit = false;
  search_.reset_results();
  const double think_start = ui_.time_of_day();
  rules_.load_game_position();
  search_.search_best_move();
  ui_.draw_board(game_board);  // the trace may have drawn search positions over it
  if (state_.special_exit && state_.special_code != stop_code::kPlayCurrent) return;
  const bool accepted_early = state_.special_exit;

  wait_minimum_thinking_time(think_start);
  // A stop asked for during the wait counts as one asked for during the search.
  if (state_.special_exit && state_.special_code != stop_code::kPlayCurrent) return;
  state_.special_exit = false;

  draw_offers_.consider_draw_offer(score_for_draw_decision(accepted_early));
  if (state_.game_over) return;

  if (state_.chosen_move.valid < 1 && !adopt_first_legal_move()) {
    report_no_move();
    return;
  }
  rules_.commit_move(ui_.rules_view());
}

// The wait polls like the search does, so function keys, Esc and "!" keep working.
void ComputerPlayer::wait_minimum_thinking_time(double think_start) {
  while (std::fabs(ui_.time_of_day() - think_start) < state_.pause_secs &&
         !state_.special_exit) {
    poll_interrupt();
    if (!state_.special_exit) ui_.idle();
  }
}

// When the player accepted the current move before the new iteration had finished any root
// move, ply_best[1] still holds that iteration's start value; the score of the adopted move
// is then the one that counts.
int ComputerPlayer::score_for_draw_decision(bool accepted_early) const {
  const int root = search_.root_score();
  if (accepted_early && root == kLostScore && state_.chosen_move.valid > 0)
    return state_.chosen_move.value;
  return root;
}

// The search adopted nothing: play the first move in the generator's shuffled order. The
// value of chosen_move is left as it was.
bool ComputerPlayer::adopt_first_legal_move() {
  rules_.copy_position(1);
  if (rules_.generate_moves(1) < 1) return false;
  hold_move(state_.chosen_move, rules_.move_list[1].move[1]);
  return state_.chosen_move.valid > 0;
}

void ComputerPlayer::report_no_move() {
  if (search_.state().trace_mode > 0) {
    ui_.show_no_move_found();
    ui_.wait_any_key();
  }
}

void ComputerPlayer::discard_keys() { ui_.discard_keys(); }

void ComputerPlayer::poll_interrupt() {
  if (state_.quit_req) {
    state_.special_code = stop_code::kQuit;
    state_.special_exit = true;
    return;
  }
  if (!ui_.input_check_due()) return;
  const std::string key = ui_.poll_key();
  if (key.size() != 1) return;  // nothing waiting, or an extended key
  if (key[0] == kEscape) on_escape();
  if (key[0] == kAbortKey) on_abort_key();
}

void ComputerPlayer::on_escape() {
  state_.special_code = stop_code::kRestartTurn;
  if (state_.chosen_move.valid > 0) {
    const int asked = opponent(state_.side_to_move);
    ui_.show_side_message(asked, "ACCEPT CURRENT BEST MOVE (Y/N)? ", 1);
    sound(1900, 1);
    if (ui_.read_yes_no() == "Y") state_.special_code = stop_code::kPlayCurrent;
    ui_.show_side_message(asked, "", 1);
  }
  sound(1666, 0.5);
  state_.special_exit = true;
}

void ComputerPlayer::on_abort_key() {
  if (ui_.ask_abort_game() != "Y") return;
  if (state_.sound_on) {
    ui_.play(kAbortTune);
    ui_.wait_tunes();
  }
  state_.special_code = stop_code::kAbortGame;
  state_.special_exit = true;
}

void ComputerPlayer::sound(double freq, double ticks) {
  if (!state_.sound_on) return;
  ui_.beep(freq, ticks);
  ui_.wait_tunes();
}

}  // namespace gp
