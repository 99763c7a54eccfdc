/*
 * Decides, puts and settles draw offers, with the outcome kept in the shared game record. After a
 * search, consider_draw_offer may raise offer_draw_now, and draw_offer then asks the opponent of
 * side_to_move, whose answer comes from the keyboard or from a score comparison. Acceptance ends
 * the game without a winner; refusal starts the conditional draw from the current round.
 */
#include "computer/draw_offers.h"

#include "rules/number_text.h"

namespace gp {

namespace {

constexpr int kQuestionRow = 4;
constexpr int kHistoryLength = 10;

}  // namespace

DrawOffers::DrawOffers(Game& game, ComputerTurn& turn, PlayerSettings& players, ComputerUi& ui)
    : game_(game), record_(game.record()), turn_(turn), players_(players), ui_(ui) {}

void DrawOffers::ask_allow_draw_offers() {
  if (record_.draw_pending) {
    players_.allow_draw_offers = false;
    return;
  }
  ui_.clear_row(kQuestionRow);
  ui_.show_question(kQuestionRow, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ");
  // The answer is echoed in White's colour whoever is to move.
  const Side side_to_move = record_.side_to_move;
  record_.side_to_move = Side::White;
  players_.allow_draw_offers = ui_.read_yes_no() == 'Y';
  record_.side_to_move = side_to_move;
  ui_.clear_row(kQuestionRow);
}

void DrawOffers::consider_draw_offer(int root_score) {
  if (!record_.draw_pending && players_.allow_draw_offers && turn_.level > 1) {
    if (root_score <= kHopelessScore) record_.offer_draw_now = true;
    if (repeated(3)) record_.offer_draw_now = true;
  }
  // The conditions above guard only the raising of the flag: one already set on entry is put even
  // at level 1 or with offers disallowed.
  if (record_.offer_draw_now) {
    draw_offer();
    record_.offer_draw_now = false;
  }
}

void DrawOffers::draw_offer() {
  const Side offering_side = record_.side_to_move;
  const Side asked_side = opponent(offering_side);
  ui_.show_side_message(offering_side, "ACCEPT A DRAW (Y/N)? ", 1);
  const bool accepted =
      players_.played_by_computer(asked_side) ? computer_answers(asked_side) : human_answers();
  if (accepted) {
    record_.game_over = true;
    record_.winner.reset();
  } else {
    start_conditional_draw(asked_side);
  }
}

bool DrawOffers::repeated(int m) const { return game_.repetition_count(kHistoryLength, m); }

// The computer refuses only when it is clearly ahead and the position is not going round.
bool DrawOffers::computer_accepts(Side asked_side) const {
  // With 900 for the asked side and 760 for the offerer the lead is 140, below 150, so it accepts;
  // at a lead of 150 it accepts only if repeated(1) holds.
  if (record_.side_status[asked_side] - record_.side_status[opponent(asked_side)] <
      kDrawRefusalMargin)
    return true;
  return repeated(1);
}

bool DrawOffers::computer_answers(Side asked_side) {
  const bool accepted = computer_accepts(asked_side);
  ui_.pause_or_key(players_.pause_secs);
  ui_.show_side_message(asked_side, accepted ? "I ACCEPT" : "I REFUSE", 1);
  ui_.pause_or_key(players_.pause_secs);
  ui_.clear_side_message(asked_side);
  return accepted;
}

bool DrawOffers::human_answers() {
  const bool accepted = ui_.read_yes_no() == 'Y';
  ui_.pause_or_key(players_.pause_secs);
  // side_to_move is still the offering side, on whose message line draw_offer put the question.
  ui_.clear_side_message(record_.side_to_move);
  return accepted;
}

void DrawOffers::start_conditional_draw(Side refusing_side) {
  record_.draw_pending = true;
  record_.draw_side = side_number(refusing_side);
  record_.draw_round = counter_plus(record_.round_no, kConditionalDrawRounds);
  // Both sides' piece counts are recorded as they stand at the refusal, before any further move.
  for (Side side : kBothSides)
    record_.draw_saved_count[side] = record_.game_board.piece_count(side);
  ui_.show_draw_countdown();
}

}  // namespace gp
