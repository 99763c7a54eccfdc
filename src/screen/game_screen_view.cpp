#include "screen/game_screen_view.h"

#include "screen/board_view.h"
#include "screen/notation.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

void GameScreenView::announce_move(Side side, const Move& m, int value) {
  const std::string text = move_text(console_.board_orientation(), m, value);
  show_side_message(console_.canvas(), side, text, 1);
  if (console_.narrating()) console_.narrate(side_name(side) + " MOVES" + text);
  if (console_.assist().on) {
    // Marked from the redraw that follows until the side moves again.
    MoveMarks& marks = console_.assist().marks;
    marks.last_move[side] = m;
    marks.newest_side = side;
  }
}

void GameScreenView::pause_after_computer_move() {
  pause_or_key(console_.canvas(), console_.input(), console_.players().pause_secs);
}

void GameScreenView::draw_board(const Position& board) {
  Position shown = board;  // the header counts are recounted on the copy
  gp::draw_board(console_.canvas(), console_.assist(), console_.game().game_board, shown);
}

void GameScreenView::move_tone(Random& random) {
  if (!console_.display().sound_on) return;
  console_.beep(random.random_int(10) * 4 + 155, 0.5);
  console_.wait_tunes();
}

void GameScreenView::show_status_values(int white, int black) {
  TextScreen& screen = console_.screen();
  set_side_colour(console_.canvas(), Side::White, 0);
  screen.locate(7, 22);
  print_using(console_.screen(), "######", {static_cast<double>(white)});
  set_side_colour(console_.canvas(), Side::Black, 0);
  screen.locate(20, 22);
  print_using(console_.screen(), "######", {static_cast<double>(black)});
  select_normal_colour(console_.canvas());
}

}  // namespace gp
