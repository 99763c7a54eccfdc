#include "computer/computer_player.h"

#include <cmath>

namespace gp {

namespace {

constexpr int kLastWordyRound = 20;
}  // namespace

ComputerPlayer::ComputerPlayer(Game& game, TurnState& turn, PlayerSettings& players, ComputerUi& ui,
                               SearchMode mode, double think_seconds)
    : game_(game),
      record_(game.record()),
      turn_(turn),
      players_(players),
      ui_(ui),
      thinking_(turn, game.record(), ui, think_seconds),
      search_(game.rules(), turn, ui.search_display(), thinking_, mode),
      draw_offers_(game, turn, players, ui) {}

const char* ComputerPlayer::thinking_text(int round_no) {
  return round_no <= kLastWordyRound ? "THINKING" : "\x10\x11";
}

bool ComputerPlayer::play_one_move() {
  for (;;) {
    turn_.stop = StopCode::kNone;
    ui_.show_side_message(record_.side_to_move, thinking_text(record_.round_no), 2);
    think_and_move();
    if (!turn_.stop_requested()) return false;
    switch (turn_.stop) {
      case StopCode::kRestartTurn:
        // The player type is read afresh: a side handed to the keyboard meanwhile is left to
        // the caller, which starts the turn again; a changed level takes effect here.
        if (players_.played_by_computer(record_.side_to_move)) continue;
        return false;
      case StopCode::kAbortGame:
        ui_.clear_side_message(record_.side_to_move);
        record_.game_over = true;
        record_.winner.reset();
        return false;
      case StopCode::kQuit:
        return true;
      default:
        return false;
    }
  }
}

void ComputerPlayer::think_and_move() {
  turn_.stop = StopCode::kNone;
  search_.reset_results();
  const double think_start = ui_.time_of_day();
  game_.load_position();
  thinking_.search_started(think_start);
  search_.search_best_move();
  thinking_.search_ended();
  ui_.draw_board(record_.game_board);  // the trace may have drawn search positions over it
  if (turn_.stop_requested() && turn_.stop != StopCode::kPlayCurrent) return;
  const bool accepted_early = turn_.stop_requested();

  wait_minimum_thinking_time(think_start);
  // A stop asked for during the wait counts as one asked for during the search.
  if (turn_.stop_requested() && turn_.stop != StopCode::kPlayCurrent) return;
  turn_.stop = StopCode::kNone;

  draw_offers_.consider_draw_offer(score_for_draw_decision(accepted_early));
  if (record_.game_over) return;

  if (!turn_.chosen_move.move && !adopt_first_legal_move()) {
    report_no_move();
    return;
  }
  show_played_move(ui_.game_view(), game_.commit_move(turn_.chosen_move), true,
                   game_.rules().random());
}

// The wait polls like the search does, so function keys, Esc and "!" keep working.
void ComputerPlayer::wait_minimum_thinking_time(double think_start) {
  while (std::fabs(ui_.time_of_day() - think_start) < players_.pause_secs &&
         !turn_.stop_requested()) {
    thinking_.poll_interrupt();
    if (!turn_.stop_requested()) ui_.idle();
  }
}

// When the player accepted the current move before the new iteration had finished any root
// move, ply_best[1] still holds that iteration's start value; the score of the adopted move
// is then the one that counts.
int ComputerPlayer::score_for_draw_decision(bool accepted_early) const {
  const int root = search_.root_score();
  if (accepted_early && root == kLostScore && turn_.chosen_move.move)
    return turn_.chosen_move.value;
  return root;
}

// The search adopted nothing: play the first move in the generator's shuffled order. The
// value of chosen_move is left as it was.
bool ComputerPlayer::adopt_first_legal_move() {
  Rules& rules = game_.rules();
  rules.copy_position(1);
  if (rules.generate_moves(1) < 1) return false;
  turn_.chosen_move.move = rules.plies().moves(1).move[1];
  return true;
}

void ComputerPlayer::report_no_move() {
  if (search_.state().trace_mode > 0) {
    ui_.show_no_move_found();
    ui_.wait_any_key();
  }
}

}  // namespace gp
