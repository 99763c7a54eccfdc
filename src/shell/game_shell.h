// The match loop: game after game, each with its status frame, its questions, the kick-off
// (or the resumed game), the turns of both sides, the result, the tally and the wait for the
// next game; and the shut-down that saves what must survive and shows the closing screen.
//
// Leaving the program unwinds instead of ending the process: a confirmed quit, or one found at
// a turn boundary, calls request_shutdown (function_keys.h); run_match catches the
// ShutdownRequest, shuts down and returns the exit status to main.
#pragma once

#include <vector>

#include "computer/fast_search.h"
#include "computer/ponderer.h"
#include "rules/game.h"
#include "screen/game_screen_view.h"
#include "shell/function_keys.h"
#include "shell/game_recorder.h"
#include "shell/shell_console.h"
#include "shell/state_files.h"

namespace gp {

class GameShell {
 public:
  GameShell(ShellConsole& console, Game& game, StateFiles& files, FunctionKeys& keys);

  // Records the games to the record file at path (none when empty); the title screen's line
  // when it cannot be written, else empty.
  std::string record_to(const std::string& path) { return recorder_.record_to(path); }

  // Plays games until the program is to end, then shuts down. The result is the exit status.
  int run_match();

  // Obtains and plays one move for side_to_move; the result is quit_now (leave the program
  // after this turn, the game saved).
  bool take_turn();
  // The title line of the current game on row 2, naming its mode.
  void show_game_header();
  // Saves an unfinished game, the tally and the settings, and shows the closing screen.
  void shut_down();
  // The assisted mode's U, asked for at the move prompt: the game goes back to the latest
  // earlier turn of a side played from the keyboard (against the computer that takes back the
  // computer's reply as well), or stays at this turn when there is none. Board, side to move,
  // counters, position history, draw state and marks are as they were then; the clocks keep
  // what was spent. The one place where moves are taken back, for anything that follows them.
  void take_back();
  // The computer's thinking limit in seconds (0: none), from the command line.
  void set_think_seconds(double seconds) { think_seconds_ = seconds; }
  // Forgets what the computer's searches learned in this game: for a game started afresh,
  // resumed or taken back. Any thinking on the player's time stops first.
  void forget_search_memory() {
    stop_pondering();
    search_memory_.clear();
  }
  // Whether the computer thinks on the player's time (GRIDPUCK_PONDER; off unless set).
  void set_ponder_mode(Ponderer::Mode mode) { ponderer_.set_mode(mode); }
  // Ends any thinking on the player's time at once and forgets what it was for (a taken-back
  // move, say).
  void stop_pondering() { ponderer_.drop(); }
  const Ponderer& ponderer() const { return ponderer_; }

 private:
  void start_game();
  void reset_new_game();
  // Turns until the game is over (game_over and winner set).
  void play_game();
  // The checks of one turn; true when the game is over.
  bool play_turn();
  bool conditional_draw_due() const;
  // The human's move entry, with the computer thinking meanwhile when it plays the other side.
  bool human_move_with_pondering();
  void start_pondering();
  // Called while the human thinks: a changed level, player or trace ends the pondering.
  void watch_pondering();
  void end_game();
  void announce_result();
  void tick_sound();
  // The status of the game position worked out and shown beside the board.
  void show_game_position_status();
  // Assisted: the game as it stands at the start of a turn, for take_back.
  void remember_turn();
  void show_assist_note(std::string_view text);

  struct TurnStart {
    GameRecord game;
    MoveMarks marks;
    bool resumed = false;  // the first turn of a resumed game, which is not counted again
  };

  ShellConsole& console_;
  Canvas& canvas_;
  Input& input_;
  Game& game_;
  GameScreenView view_;
  StateFiles& files_;
  FunctionKeys& keys_;
  std::vector<TurnStart> turns_;  // this game's turns so far, the current one last
  bool note_shown_ = false;       // an assisted note is on its row until the next move
  GameRecorder recorder_;
  SearchMemory search_memory_;  // kept from one computer move to the next within a game
  Ponderer ponderer_;
  // What the pondering was started with; a change ends it.
  struct PonderedFor {
    int level = 0;
    int debug_level = 0;
    PlayerSettings players;
  };
  PonderedFor pondered_for_;
  double think_seconds_ = 0;
};

// The result line of an ended game, e.g. "BLACK WINS GAME NUMBER 3 IN 12 ROUNDS (TIME: 345 SEC)".
std::string result_text(const SharedState& state);

}  // namespace gp
