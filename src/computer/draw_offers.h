// Draw offers: the start-of-game question whether the computer may offer draws, the computer's
// decision to offer one, and the offer itself, answered by a human or by the computer. A
// refused offer starts the conditional draw (ten more rounds, or the first repetition).
#pragma once

#include "computer/computer_turn.h"
#include "computer/computer_ui.h"
#include "rules/game.h"

namespace gp {

// The computer refuses a draw only when its score is at least this far above the offerer's.
constexpr int kDrawRefusalMargin = 150;
// A root score this low means the computer sees itself losing within the searched depth.
constexpr int kHopelessScore = -30000;
// Rounds the refusing side still has to win the game.
constexpr int kConditionalDrawRounds = 10;

class DrawOffers {
 public:
  DrawOffers(Game& game, ComputerTurn& turn, PlayerSettings& players, ComputerUi& ui);

  // "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? " on row 4; not asked (offers off) while a
  // conditional draw is pending.
  void ask_allow_draw_offers();
  // After the computer's search: offers a draw when allowed and the root score is hopeless or
  // the position keeps coming back (never at level 1), then puts any pending offer. The caller
  // makes no move when the draw was accepted (game_over set).
  void consider_draw_offer(int root_score);
  // Puts the offer of side_to_move to the other side and settles it.
  void draw_offer();

  // repetition_count(10, m): at least m of the nine positions before the newest equal it.
  bool repeated(int m) const;

 private:
  bool computer_accepts(Side asked_side) const;
  bool computer_answers(Side asked_side);
  bool human_answers();
  void start_conditional_draw(Side refusing_side);

  Game& game_;
  GameRecord& record_;
  const ComputerTurn& turn_;
  PlayerSettings& players_;
  ComputerUi& ui_;
};

}  // namespace gp
