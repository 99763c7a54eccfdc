#include "computer/thinking_control.h"

namespace gp {

namespace {

constexpr Key kAbortKey{'!'};
constexpr const char* kAbortTune = "MBMLT255L64O3G#GF#FEDC";
constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

void ThinkingControl::poll_interrupt() {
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
bool ThinkingControl::thinking_limit_reached() {
  if (think_seconds_ <= 0 || !searching_ || !turn_.chosen_move.move) return false;
  double elapsed = ui_.time_of_day() - search_start_;
  if (elapsed < 0) elapsed += kSecondsPerDay;  // the clock passed midnight
  return elapsed >= think_seconds_;
}

// The stop is raised only once the question is answered and the sounds are over: events run
// meanwhile see no stop.
void ThinkingControl::on_escape() {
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

void ThinkingControl::on_abort_key() {
  if (ui_.ask_abort_game() != 'Y') return;
  if (ui_.sound_on()) {
    ui_.play(kAbortTune);
    ui_.wait_tunes();
  }
  turn_.stop = StopCode::kAbortGame;
}

void ThinkingControl::sound(double freq, double ticks) {
  if (!ui_.sound_on()) return;
  ui_.beep(freq, ticks);
  ui_.wait_tunes();
}

}  // namespace gp
