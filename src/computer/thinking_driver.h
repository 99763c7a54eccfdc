// The computer's turn from start to finish: the thinking indicator, the search, the player's
// interruptions (Esc, Esc then Y, "!", the quit request), the minimum thinking time, the
// computer's chance to offer a draw, the fallback to the first legal move, and playing the
// chosen move with commit_move.
#pragma once

#include "computer/computer_ui.h"
#include "computer/draw_offers.h"
#include "computer/search.h"
#include "rules/rules.h"
#include "shell/shared_state.h"

namespace gp {

// special_code values of a stop request raised while the computer thinks.
namespace stop_code {
constexpr int kRestartTurn = 1;  // Esc, no current move accepted
constexpr int kAbortGame = 2;    // "!" and "Y"
constexpr int kQuit = 3;         // quit_req found set
constexpr int kPlayCurrent = 5;  // Esc and "Y": play the move held now
}  // namespace stop_code

class ComputerPlayer final : private SearchControl {
 public:
  ComputerPlayer(Rules& rules, ComputerUi& ui, SearchMode mode = {});

  // The computer branch of a turn; plays one move for side_to_move on the game board. The
  // result is quit_now: the player asked to quit during the turn (special_code 3). When Esc
  // stopped the search without a move and the side is still played by the computer, the
  // turn is taken again here; when the side was meanwhile handed to the keyboard, the result
  // is false with special_exit set and special_code 1, and the caller starts the turn again.
  // An aborted game returns with game_over set, winner 0 and special_exit set (code 2).
  bool computer_turn(Position& game_board);
  // Thinks and, when a move is found, plays it with commit_move. The outcome is in the game
  // board and the shared flags.
  void think_and_move(Position& game_board);
  // Reads the quit request and at most one key, without waiting; may raise a stop request.
  void poll_interrupt() override;

  DrawOffers& draw_offers() { return draw_offers_; }
  const GameSearch& search() const { return search_; }
  // The thinking indicator: "THINKING" up to round 20, then the two triangles.
  static const char* thinking_text(int round_no);

 private:
  void discard_keys() override;
  void on_escape();
  void on_abort_key();
  void wait_minimum_thinking_time(double think_start);
  int score_for_draw_decision(bool accepted_early) const;
  bool adopt_first_legal_move();
  void report_no_move();
  void sound(double freq, double ticks);

  Rules& rules_;
  SharedState& state_;
  ComputerUi& ui_;
  GameSearch search_;
  DrawOffers draw_offers_;
};

}  // namespace gp
