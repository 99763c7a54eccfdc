// What the computer's side of the game needs from the screen, the keyboard, the clock and the
// speaker, split by who needs it: the draw-offer dialogue talks to the user through a
// DrawOfferUi; the thinking's interrupt poll (computer/thinking_control.h) reads the keyboard
// and the clock through a ThinkingInput, asks its questions through a ThinkingUi and sounds
// through a ComputerSound; the computer player adds the board and the displays (ComputerUi).
// Both dialogues share the side's message line and its yes/no question (SideLineUi). The search
// itself sees only its SearchDisplay and SearchControl (computer/search.h). The game implements
// them on the console (ConsoleComputerUi in screen/computer_screen.h); tests use a scripted fake.
#pragma once

#include <string>
#include <string_view>

#include "computer/game_view.h"
#include "computer/search.h"
#include "platform/keys.h"
#include "rules/game.h"
#include "rules/position.h"

namespace gp {

// A side's message line and a yes/no question on it.
class SideLineUi {
 public:
  virtual ~SideLineUi() = default;
  // The text at the start of the side's message line in the side's colour (style 0 plain,
  // 1 bright, 2 bright blinking), the rest of the row blanked.
  virtual void show_side_message(Side side, std::string_view text, int style) = 0;
  // 'Y' or 'N', read at the cursor and echoed in the colour of side_to_move (function keys
  // stay live, as in every wait).
  virtual char read_yes_no() = 0;
};

// The draw offers' messages, questions and waits.
class DrawOfferUi : public virtual SideLineUi {
 public:
  virtual void clear_side_message(Side side) = 0;
  // White on the background colour, 80 blanks.
  virtual void clear_row(int row) = 0;
  // A question at column 1 of the row, in bright green; the cursor stays after it.
  virtual void show_question(int row, std::string_view text) = 0;
  // The conditional-draw panel beside the board.
  virtual void show_draw_countdown() = 0;
  virtual void pause_or_key(float seconds) = 0;
};

// The keyboard, the events and the clock, as the thinking reads them: the interrupt polls, the
// thinking limit and the minimum thinking time.
class ThinkingInput {
 public:
  virtual ~ThinkingInput() = default;
  // Whether a keyboard poll is due now. Called at every interrupt poll of the search, so it
  // must be cheap; a poll also runs the pending events and lets the screen be flushed.
  virtual bool input_check_due() { return true; }
  // Runs the pending events, then one ordinary key without waiting (none when none).
  virtual Key poll_key() = 0;
  virtual void discard_keys() = 0;
  // A pass of a waiting loop found nothing: flush the screen and wait a little.
  virtual void idle() = 0;
  // Time of day in seconds since midnight.
  virtual double time_of_day() = 0;
};

// The speaker, silent while sound is off.
class ComputerSound {
 public:
  virtual ~ComputerSound() = default;
  virtual bool sound_on() const = 0;
  // A tone followed by a 0.1-tick rest.
  virtual void beep(double freq, double ticks) = 0;
  virtual void play(std::string_view music) = 0;
  // Waits, running events, until the tune queue is empty.
  virtual void wait_tunes() = 0;
};

// What the thinking's interruptions need: the keyboard and clock, Esc's question on the side's
// line, "!"'s abort question, and their tones.
class ThinkingUi : public virtual SideLineUi, public ThinkingInput, public ComputerSound {
 public:
  // "ABORT GAME AND START ANOTHER (Y/N)? " on the mover's line, restored afterwards.
  virtual char ask_abort_game() = 0;
};

// What the computer player needs besides: the board, its last wait, and the displays of the
// search and of a played move.
class ComputerUi : public DrawOfferUi, public ThinkingUi {
 public:
  // Row 4 blanked and "NO MOVE FOUND" at its start.
  virtual void show_no_move_found() = 0;
  virtual void draw_board(const Position& board) = 0;
  virtual void wait_any_key() = 0;
  virtual SearchDisplay& search_display() = 0;
  virtual GameView& game_view() = 0;
};

}  // namespace gp
