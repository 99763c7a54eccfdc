/*
 * Carries each thing the rules want shown over to the board, prompt and screen-layer functions,
 * all on the one console the view refers to.
 */
#include "screen/rules_screen_view.h"

#include "screen/board_view.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

void RulesScreenView::announce_move(int side, const std::string& text) {
  show_side_message(console_, side, text, 1);
}

void RulesScreenView::pause_after_computer_move() {
  pause_or_key(console_, console_.state().pause_secs);
}

void RulesScreenView::draw_board(const Position& board) {
  Position shown = board;  // the header counts are recounted on the copy
  // The gp:: is needed: inside the class the plain name finds the member, which hides the free
  // function.
  gp::draw_board(console_, shown);
}

void RulesScreenView::move_tone(double frequency) {
  console_.beep(frequency, 0.5);
  console_.wait_tunes();
}

void RulesScreenView::show_status_values(int white, int black) {
  TextScreen& screen = console_.screen();
  set_side_colour(console_, kWhite, 0);
  screen.locate(7, 22);
  print_using(console_, "######", {static_cast<double>(white)});
  set_side_colour(console_, kBlack, 0);
  screen.locate(20, 22);
  print_using(console_, "######", {static_cast<double>(black)});
  // Both values leave a side colour selected, so ordinary text needs its own again.
  select_normal_colour(console_);
}

}  // namespace gp
