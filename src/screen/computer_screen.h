// The computer player on the console: the search progress display (the EVALS counter, the
// best-move list and the hidden trace), the console side of the computer player and the draw
// offers, and the three entry points the game shell calls.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "computer/computer_ui.h"
#include "computer/search.h"
#include "rules/game.h"
#include "screen/console.h"
#include "screen/game_screen_view.h"

namespace gp {

// The trace row of ply p: p + 4, kept within rows 6..22.
int ply_trace_row(int p);
// The best-move list text of one ply's move: "2,3->3,3 [0,0]", rows as displayed, a field of
// 0 or less as 0.
std::string best_move_fields_text(const BoardOrientation& shown, const Move& move);

class ScreenSearchDisplay final : public SearchDisplay {
 public:
  // The display draws on the canvas, waits on the input between trace steps, and reads the
  // side statuses, the side to move, the game's own position and the assist's marks.
  ScreenSearchDisplay(Canvas& canvas, Input& input, const AssistState& assist,
                      const GameRecord& game)
      : canvas_(canvas), input_(input), assist_(assist), game_(game) {}

  void clear_best_move_area(Side side) override;
  void show_best_line(const SearchReport& report, Side side) override;
  void show_eval_count(const SearchReport& report) override;
  void trace_draw_ply(const Position& board) override;
  void trace_show_move(int p, Side side, int index, int count, const Move& move, bool ok) override;
  void trace_dim_move(int p) override;
  void trace_show_window(int p, int alpha, int beta) override;
  void trace_show_status(int p, int value, int alpha, int beta, int best) override;
  void trace_wait() override;

 private:
  Canvas& canvas_;
  Input& input_;
  const AssistState& assist_;
  const GameRecord& game_;
};

class ConsoleComputerUi : public ComputerUi {
 public:
  // How often the search may read the keyboard and run the events: often enough that Esc and
  // the function keys answer at once, seldom enough that the search does not wait on them.
  static constexpr std::chrono::microseconds kDefaultPollInterval{2000};

  explicit ConsoleComputerUi(Console& console);
  // A poll interval of zero polls at every request (for scripted sessions).
  void set_poll_interval(std::chrono::microseconds interval) { poll_interval_ = interval; }

  void show_side_message(Side side, std::string_view text, int style) override;
  void clear_side_message(Side side) override;
  void clear_row(int row) override;
  void show_question(int row, std::string_view text) override;
  void show_no_move_found() override;
  void draw_board(const Position& board) override;
  void show_draw_countdown() override;
  char read_yes_no() override;
  char ask_abort_game() override;
  void wait_any_key() override;
  void pause_or_key(float seconds) override;
  bool input_check_due() override;
  Key poll_key() override;
  void discard_keys() override;
  void idle() override;
  double time_of_day() override;
  void beep(double freq, double ticks) override;
  void play(std::string_view music) override;
  bool sound_on() const override;
  void wait_tunes() override;
  SearchDisplay& search_display() override { return display_; }
  GameView& game_view() override { return game_view_; }

 private:
  Console& console_;
  Canvas& canvas_;
  Input& input_;
  ScreenSearchDisplay display_;
  GameScreenView game_view_;
  std::chrono::microseconds poll_interval_ = kDefaultPollInterval;
  std::chrono::steady_clock::time_point next_poll_ = std::chrono::steady_clock::time_point::min();
};

// ---- What the game shell calls ----
// The computer's turn for side_to_move on the game board; the result is quit_now. See
// ComputerPlayer::play_one_move for the flags it leaves. `mode` may carry the game's kept search
// table; `think_seconds` above 0 is the thinking limit.
bool run_computer_player(Console& console, Game& game, SearchMode mode = {},
                         double think_seconds = 0);
// The draw offer of side_to_move (from human move entry, after "OFFER A DRAW" was answered Y).
void draw_offer(Console& console, Game& game);
// The start-of-game question whether the computer may offer draws.
void ask_allow_draw_offers(Console& console, Game& game);
// The computer's choice for side_to_move on the game board at the game turn's level, searched
// on rules and random numbers of its own, so the game's are left as they were. Esc, read from
// the input, stops the search, and so does a quit confirmed meanwhile (the game turn's
// quit_requested): the result is then none, as it is when no move is found.
std::optional<Move> search_hint(Input& input, const TurnState& game_turn, const Game& game);

}  // namespace gp
