// Helpers for the computer player's tests: a rules set-up with board texts, a display and a
// control that record what the search reports, a scripted user interface for the driver and
// the draw offers, and a plain negamax that gives the exact value of a depth.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "computer/computer_ui.h"
#include "computer/evaluation.h"
#include "computer/search.h"
#include "computer/turn_state.h"
#include "key_text.h"
#include "rules/analyse.h"
#include "rules/game.h"
#include "rules/rules.h"

namespace gp::test {

// Board texts: row 1 first, "/" between rows; . empty, * puck, # blocked, A D G White,
// a d g Black. Black scores on row 1, White on row 8.
// The records a turn of the computer works on.
struct ComputerRecords {
  GameSetup setup;
  GameRecord game;
  TurnState turn;
  PlayerSettings players;
  struct {
    bool sound_on = true;
  } display;
};

struct ComputerFixture {
  ComputerRecords state;
  Random random{2024};
  Rules rules{state.setup, random};
  Game game{rules, state.game};

  ComputerFixture() {
    state.display.sound_on = false;
    state.players.player_type = {PlayerType::kComputer, PlayerType::kComputer};
    state.turn.level = 1;
    state.players.pause_secs = 1.0f;
  }

  void set_board(const std::string& text, Side side = Side::Black) {
    ASSERT_TRUE(parse_board_text(text, state.setup, state.game.game_board)) << text;
    state.game.side_to_move = side;
    rules.set_goal_rows();
    game.load_position();
  }

  void set_kickoff(int cols) {
    state.setup.board_rows = 8;
    state.setup.board_cols = cols;
    rules.setup_kickoff(state.game.game_board);
    rules.set_goal_rows();
    state.game.side_to_move = Side::Black;
    game.load_position();
  }
};

// Counts and keeps what the search shows.
struct RecordingDisplay final : SearchDisplay {
  int clears = 0;
  int best_lines = 0;
  int eval_shows = 0;
  int moves_shown = 0;
  int windows = 0;
  int statuses = 0;
  int dims = 0;
  int boards = 0;
  int waits = 0;
  std::uint64_t last_evaluations = 0;
  std::vector<int> best_line_depths;
  std::vector<SearchReport> best_line_reports;

  void clear_best_move_area(Side) override { ++clears; }
  void show_best_line(const SearchReport& r, Side) override {
    ++best_lines;
    best_line_depths.push_back(r.search_depth);
    best_line_reports.push_back(r);
  }
  void show_eval_count(const SearchReport& r) override {
    ++eval_shows;
    last_evaluations = r.evaluations;
  }
  void trace_draw_ply(const Position&) override { ++boards; }
  void trace_show_move(int, Side, int, int, const Move&, bool) override { ++moves_shown; }
  void trace_dim_move(int) override { ++dims; }
  void trace_show_window(int, int, int) override { ++windows; }
  void trace_show_status(int, int, int, int, int) override { ++statuses; }
  void trace_wait() override { ++waits; }
};

// Remembers every iteration; a hook may raise a stop request at a given poll.
struct RecordingControl final : SearchControl {
  explicit RecordingControl(ComputerRecords& s) : state(s) {}
  ComputerRecords& state;
  int polls = 0;
  int discards = 0;
  std::vector<int> depths;
  std::vector<int> values;
  std::vector<int> chosen_valid;
  std::function<void(int poll)> on_poll;
  std::function<void(const SearchState&)> on_iteration;

  void discard_keys() override { ++discards; }
  void poll_interrupt() override {
    ++polls;
    if (on_poll) on_poll(polls);
  }
  void iteration_done(const SearchState& s) override {
    depths.push_back(s.search_depth);
    values.push_back(s.ply_best[1]);
    chosen_valid.push_back(state.turn.chosen_move.move ? 1 : 0);
    if (on_iteration) on_iteration(s);
  }
};

// The exact negamax value of ply p searched to `depth` (leaves at ply depth + 1), without
// pruning. With goal_ends_line a node below the root with the puck on a goal row is a leaf.
inline int reference_negamax(Rules& rules, int p, int depth, bool goal_ends_line = true) {
  rules.copy_position(p);
  const Side side = rules.plies().side(p);
  BySide<int> mobility{0, 0};
  const int count = rules.generate_moves(p);
  mobility[side] = count;
  const int puck_row = rules.plies().board(p).puck_square().row;
  const auto& goal = rules.setup().goal_row;
  const bool goal_scored = puck_row == goal[Side::White] || puck_row == goal[Side::Black];
  if (p > depth || (goal_ends_line && p > 1 && goal_scored)) {
    mobility[opponent(side)] = rules.generate_moves_as(p, opponent(side));
    return evaluate_leaf(rules, p, mobility);
  }
  if (count == 0) return -kWinScore;
  const MoveList list = rules.plies().moves(p);
  int best = -kWinScore;
  for (int i = 1; i <= list.count; ++i) {
    rules.make_move(p, side, list.move[i]);
    best = std::max(best, -reference_negamax(rules, p + 1, depth, goal_ends_line));
    rules.unmake_move(p, list.move[i]);
  }
  return best;
}

// A scripted user: keys for the interrupt poll come from key_source, yes/no answers from a
// queue, the clock moves only while the driver idles. Everything shown is logged as text.
struct FakeComputerUi final : ComputerUi {
  explicit FakeComputerUi(ComputerRecords& s) : state(s) {}

  ComputerRecords& state;
  std::vector<std::string> log;
  std::function<std::string()> key_source;
  std::deque<std::string> answers;
  double now = 36000.0;
  double idle_step = 0.01;
  int idles = 0;
  int key_polls = 0;
  int discards = 0;
  RecordingDisplay display;
  NullGameView game_view_;

  bool logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
  int count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }

  void show_side_message(Side side, std::string_view text, int style) override {
    log.push_back("message " + std::to_string(side_number(side)) + " " + std::to_string(style) +
                  " " + std::string(text));
  }
  void clear_side_message(Side side) override {
    log.push_back("clear " + std::to_string(side_number(side)));
  }
  void clear_row(int row) override { log.push_back("clear row " + std::to_string(row)); }
  void show_question(int row, std::string_view text) override {
    log.push_back("question " + std::to_string(row) + " " + std::string(text));
  }
  void show_no_move_found() override { log.push_back("no move found"); }
  void draw_board(const Position&) override { log.push_back("board"); }
  void show_draw_countdown() override { log.push_back("countdown"); }
  char read_yes_no() override {
    log.push_back("read yes/no as " + std::to_string(side_number(state.game.side_to_move)));
    if (answers.empty()) {
      ADD_FAILURE() << "an unexpected yes/no question";
      return 'N';
    }
    const std::string answer = answers.front();
    answers.pop_front();
    return answer.empty() ? ' ' : answer[0];
  }
  char ask_abort_game() override {
    log.push_back("ask abort");
    return read_yes_no();
  }
  void wait_any_key() override { log.push_back("wait key"); }
  void pause_or_key(float seconds) override { log.push_back("pause " + std::to_string(seconds)); }
  Key poll_key() override {
    ++key_polls;
    return key_source ? key_from_text(key_source()) : key::kNone;
  }
  void discard_keys() override { ++discards; }
  void idle() override {
    ++idles;
    now += idle_step;
  }
  double time_of_day() override { return now; }
  void beep(double freq, double ticks) override {
    log.push_back("beep " + std::to_string(static_cast<int>(freq)) + " " + std::to_string(ticks));
  }
  void play(std::string_view music) override { log.push_back("play " + std::string(music)); }
  bool sound_on() const override { return state.display.sound_on; }
  void wait_tunes() override { log.push_back("wait tunes"); }
  SearchDisplay& search_display() override { return display; }
  GameView& game_view() override { return game_view_; }
};

}  // namespace gp::test
