#include "computer/computer_player.h"

#include <cmath>

namespace gp {

namespace {

constexpr int kLastWordyRound = 20;
constexpr Key kAbortKey{'!'};
constexpr const char* kAbortTune = "MBMLT255L64O3G#GF#FEDC";
constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

ComputerPlayer::ComputerPlayer(Game& game, TurnState& turn, PlayerSettings& players, ComputerUi& ui,
                               SearchMode mode, double think_seconds)
    : game_(game),
      record_(game.record()),
      turn_(turn),
      players_(players),
      ui_(ui),
      search_(game.rules(), turn, ui.search_display(), *this, mode),
      draw_offers_(game, turn, players, ui),
      think_seconds_(think_seconds) {}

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
  search_start_ = think_start;
  searching_ = true;
  search_.search_best_move();
  searching_ = false;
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
    poll_interrupt();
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

void ComputerPlayer::discard_keys() { ui_.discard_keys(); }

void ComputerPlayer::poll_interrupt() {
  if (turn_.quit_requested) {
    turn_.stop = StopCode::kQuit;
    return;
  }
  if (!ui_.input_check_due()) return;
  if (thinking_limit_reached()) {
    turn_.stop = StopCode::kPlayCurrent;
    return;
  }
  const Key key = ui_.poll_key();
  if (key == key::kEsc) on_escape();
  if (key == kAbortKey) on_abort_key();
}

// Once a move is held: a search stopped before that would have nothing to play.
bool ComputerPlayer::thinking_limit_reached() {
  if (think_seconds_ <= 0 || !searching_ || !turn_.chosen_move.move) return false;
  double elapsed = ui_.time_of_day() - search_start_;
  if (elapsed < 0) elapsed += kSecondsPerDay;  // the clock passed midnight
  return elapsed >= think_seconds_;
}

// The stop is raised only once the question is answered and the sounds are over: events run
// meanwhile see no stop.
void ComputerPlayer::on_escape() {
  StopCode stop = StopCode::kRestartTurn;
  if (turn_.chosen_move.move) {
    const Side asked = opponent(record_.side_to_move);
    ui_.show_side_message(asked, "ACCEPT CURRENT BEST MOVE (Y/N)? ", 1);
    sound(1900, 1);
    if (ui_.read_yes_no() == 'Y') stop = StopCode::kPlayCurrent;
    ui_.show_side_message(asked, "", 1);
  }
  sound(1666, 0.5);
  turn_.stop = stop;
}

void ComputerPlayer::on_abort_key() {
  if (ui_.ask_abort_game() != 'Y') return;
  if (ui_.sound_on()) {
    ui_.play(kAbortTune);
    ui_.wait_tunes();
  }
  turn_.stop = StopCode::kAbortGame;
}

void ComputerPlayer::sound(double freq, double ticks) {
  if (!ui_.sound_on()) return;
  ui_.beep(freq, ticks);
  ui_.wait_tunes();
}

}  // namespace gp
