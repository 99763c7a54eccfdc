// The computer's turn from start to finish: the thinking indicator, the search with its
// interrupt poll (computer/thinking_control.h: Esc, Esc then Y, "!", the quit request and the
// optional thinking limit, which plays the held move as after Esc then Y), the minimum thinking
// time, the computer's chance to offer a draw, the fallback to the first legal move, and playing
// the chosen move with commit_move.
#pragma once

#include "computer/computer_ui.h"
#include "computer/draw_offers.h"
#include "computer/search.h"
#include "computer/thinking_control.h"
#include "computer/turn_state.h"
#include "rules/game.h"

namespace gp {

class ComputerPlayer final {
 public:
  // `think_seconds` above 0 limits the search: once that long has passed and a move is held,
  // the search stops and the move is played.
  ComputerPlayer(Game& game, TurnState& turn, PlayerSettings& players, ComputerUi& ui,
                 SearchMode mode = {}, double think_seconds = 0);

  // The computer branch of a turn; plays one move for side_to_move on the game board. The
  // result is quit_now: the player asked to quit during the turn (StopCode::kQuit). When Esc
  // stopped the search without a move and the side is still played by the computer, the
  // turn is taken again here; when the side was meanwhile handed to the keyboard, the result
  // is false with the stop kRestartTurn, and the caller starts the turn again. An aborted
  // game returns with game_over set, winner 0 and the stop kAbortGame.
  bool play_one_move();
  // Thinks and, when a move is found, plays it with commit_move. The outcome is in the game
  // record and the turn's stop request.
  void think_and_move();
  DrawOffers& draw_offers() { return draw_offers_; }
  const GameSearch& search() const { return search_; }
  // The thinking indicator: "THINKING" up to round 20, then the two triangles.
  static const char* thinking_text(int round_no);

 private:
  void wait_minimum_thinking_time(double think_start);
  int score_for_draw_decision(bool accepted_early) const;
  bool adopt_first_legal_move();
  void report_no_move();
  Game& game_;
  GameRecord& record_;
  TurnState& turn_;
  PlayerSettings& players_;
  ComputerUi& ui_;
  ThinkingControl thinking_;  // the search's interrupt poll, so declared before it
  GameSearch search_;
  DrawOffers draw_offers_;
};

}  // namespace gp
