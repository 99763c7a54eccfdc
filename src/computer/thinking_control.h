// The thinking's interrupt poll: the search calls it as it goes, and it reads the quit request
// and at most one key, answers Esc (accept the move held so far, or think again) and "!" (abort
// the game), and ends the search once the thinking limit has passed with a move held. It raises
// the turn's stop request; the computer player acts on it.
#pragma once

#include "computer/computer_ui.h"
#include "computer/search.h"
#include "computer/turn_state.h"
#include "rules/game_record.h"

namespace gp {

class ThinkingControl final : public SearchControl {
 public:
  // `think_seconds` above 0 limits the search: once that long has passed and a move is held,
  // the search stops (StopCode::kPlayCurrent).
  ThinkingControl(TurnState& turn, const GameRecord& record, ThinkingUi& ui, double think_seconds)
      : turn_(turn), record_(record), ui_(ui), think_seconds_(think_seconds) {}

  // Reads the quit request and at most one key, without waiting; may raise a stop request.
  void poll_interrupt() override;
  void discard_keys() override { ui_.discard_keys(); }

  // The thinking limit counts only while the search runs, from its start.
  void search_started(double time_of_day) {
    search_start_ = time_of_day;
    searching_ = true;
  }
  void search_ended() { searching_ = false; }

 private:
  void on_escape();
  void on_abort_key();
  bool thinking_limit_reached();
  void sound(double freq, double ticks);

  TurnState& turn_;
  const GameRecord& record_;
  ThinkingUi& ui_;
  double think_seconds_ = 0;
  double search_start_ = 0;
  bool searching_ = false;
};

}  // namespace gp
