#include "computer/draw_offers.h"

namespace gp {

namespace {

constexpr int kComputerPlayer = 2;
constexpr int kQuestionRow = 4;
constexpr int kHistoryLength = 10;

}  // namespace

DrawOffers::DrawOffers(Rules& rules, ComputerUi& ui)
    : rules_(rules), state_(rules.state()), ui_(ui) {}

void DrawOffers::ask_allow_draw_offers() {
  if (state_.draw_pending) {
    state_.allow_draw_offers = false;
    return;
  }
  ui_.clear_row(kQuestionRow);
  ui_.show_question(kQuestionRow, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ");
  // The answer is echoed in White's colour whoever is to move.
  const int side_to_move = state_.side_to_move;
  state_.side_to_move = kWhite;
  state_.allow_draw_offers = ui_.read_yes_no() == "Y";
  state_.side_to_move = side_to_move;
  ui_.clear_row(kQuestionRow);
}

void DrawOffers::consider_draw_offer(int root_score) {
  if (!state_.draw_pending && state_.allow_draw_offers && state_.level > 1) {
    if (root_score <= kHopelessScore) state_.offer_draw_now = true;
    if (repeated(3)) state_.offer_draw_now = true;
  }
  if (state_.offer_draw_now) {
    draw_offer(state_.game_board);
    state_.offer_draw_now = false;
  }
}

void DrawOffers::draw_offer(Position& game_board) {
  const int offering_side = state_.side_to_move;
  const int asked_side = opponent(offering_side);
  ui_.show_side_message(offering_side, "ACCEPT A DRAW (Y/N)? ", 1);
  const bool accepted = state_.player_type[asked_side] == kComputerPlayer
                            ? computer_answers(asked_side)
                            : human_answers();
  if (accepted) {
    state_.game_over = true;
    state_.winner = 0;
  } else {
    start_conditional_draw(asked_side, game_board);
  }
}

bool DrawOffers::repeated(int m) const { return rules_.repetition_count(kHistoryLength, m); }

// The computer refuses only when it is clearly ahead and the position is not going round.
bool DrawOffers::computer_accepts(int asked_side) const {
  if (state_.side_status[asked_side] - state_.side_status[opponent(asked_side)] <
      kDrawRefusalMargin)
    return true;
  return repeated(1);
}

bool DrawOffers::computer_answers(int asked_side) {
  const bool accepted = computer_accepts(asked_side);
  ui_.pause_or_key(state_.pause_secs);
  ui_.show_side_message(asked_side, accepted ? "I ACCEPT" : "I REFUSE", 1);
  ui_.pause_or_key(state_.pause_secs);
  ui_.clear_side_message(asked_side);
  return accepted;
}

bool DrawOffers::human_answers() {
  const bool accepted = ui_.read_yes_no() == "Y";
  ui_.pause_or_key(state_.pause_secs);
  ui_.clear_side_message(state_.side_to_move);
  return accepted;
}

void DrawOffers::start_conditional_draw(int refusing_side, const Position& game_board) {
  state_.draw_pending = true;
  state_.draw_side = refusing_side;
  state_.draw_round = state_.round_no + kConditionalDrawRounds;
  for (int side : {kWhite, kBlack}) state_.draw_saved_count[side] = game_board.cell[0][side];
  ui_.show_draw_countdown();
}

}  // namespace gp
