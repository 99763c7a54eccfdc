// Scripted sessions: the whole program runs on the fake platform while a script plays the
// user. Each step waits until the program is waiting for input (every scripted key taken, no
// sound playing, for a few idle passes in a row, so that a wait that discards keys first has
// done so) and the screen shows what the step looks for, then types or checks. A step that
// never comes makes the fake platform give up with a screen dump.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/fake_platform.h"
#include "rules/rules.h"
#include "rules/saved_game.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "shell/state_files.h"

namespace gp::test {

class ScriptedPlatform : public FakePlatform {
 public:
  using Ready = std::function<bool(const TextScreen&)>;
  using Act = std::function<void(const TextScreen&)>;

  ScriptedPlatform() { set_idle_limit(120000); }

  void when(std::string what, Ready ready, Act act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }

  void idle(const TextScreen& screen) override {
    run_ready_steps(screen);
    FakePlatform::idle(screen);
  }

  // Every read of the time of day moves the virtual clock on by `seconds` (0: never), so that
  // time passes while the program computes without waiting, as the computer's search does.
  void tick_on_every_clock_read(double seconds) { ticking_clock_.step = seconds; }
  Clock& clock() override {
    return ticking_clock_.step > 0 ? ticking_clock_ : FakePlatform::clock();
  }

  bool script_done() const { return steps_.empty(); }
  // Drops the steps not reached (the program died before them).
  void forget_steps() { steps_.clear(); }
  std::string next_step() const { return steps_.empty() ? "" : steps_.front().what; }
  std::vector<std::string> done_steps() const { return done_; }

 private:
  struct Step {
    std::string what;
    Ready ready;
    Act act;
  };
  static constexpr int kSteadyIdles = 12;

  void run_ready_steps(const TextScreen& screen) {
    while (!steps_.empty()) {
      const bool waiting =
          keys_waiting() == 0 && clicks_waiting() == 0 && sound_queue_length() == 0;
      if (!waiting || !steps_.front().ready(screen)) {
        steady_ = 0;
        return;
      }
      if (++steady_ < kSteadyIdles) return;
      steady_ = 0;
      Step step = std::move(steps_.front());
      steps_.pop_front();
      done_.push_back(step.what);
      step.act(screen);
    }
  }
  struct TickingClock final : Clock {
    explicit TickingClock(ScriptedPlatform& p) : platform(p) {}
    double seconds_since_midnight() override {
      platform.advance(step);
      return platform.FakePlatform::clock().seconds_since_midnight();
    }
    double monotonic_seconds() override {
      return platform.FakePlatform::clock().monotonic_seconds();
    }
    std::string time_of_day_text() override {
      return platform.FakePlatform::clock().time_of_day_text();
    }
    ScriptedPlatform& platform;
    double step = 0;
  };
  std::deque<Step> steps_;
  std::vector<std::string> done_;
  int steady_ = 0;
  TickingClock ticking_clock_{*this};
};

// Row text (1-based) through the dump characters.
inline std::string row_of(const TextScreen& screen, int row) {
  return screen_rows(screen)[row - 1];
}
inline bool row_has(const TextScreen& screen, int row, std::string_view text) {
  return row_of(screen, row).find(text) != std::string::npos;
}
inline bool screen_has(const TextScreen& screen, std::string_view text) {
  for (const std::string& r : screen_rows(screen))
    if (r.find(text) != std::string::npos) return true;
  return false;
}
// Whether the debug log (kept in memory) has a line with the text.
inline bool logged(FakePlatform& platform, std::string_view text) {
  for (const std::string& line : platform.log().lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}
// The text just before the cursor on its row.
inline bool cursor_after(const TextScreen& screen, std::string_view text) {
  const std::string r = row_of(screen, screen.cursor_row());
  const int end = screen.cursor_col() - 1;
  const int start = end - static_cast<int>(text.size());
  return start >= 0 && r.compare(static_cast<std::size_t>(start), text.size(), text) == 0;
}

class SessionTest : public ::testing::Test {
 public:
  // The user's side of the program: questions answered as they come.
  void type_when(std::string what, ScriptedPlatform::Ready ready, std::string keys) {
    platform.when(std::move(what), std::move(ready),
                  [this, keys](const TextScreen&) { platform.push_keys(keys); });
  }
  void key_when(std::string what, ScriptedPlatform::Ready ready, Key key) {
    platform.when(std::move(what), std::move(ready),
                  [this, key](const TextScreen&) { platform.push_key(key); });
  }
  // Answers the question whose prompt ends just before the cursor.
  void answer(std::string prompt, std::string keys) {
    type_when(
        prompt, [prompt](const TextScreen& s) { return cursor_after(s, prompt); }, keys);
  }
  void check(std::string what, ScriptedPlatform::Ready ready, ScriptedPlatform::Act act) {
    platform.when(std::move(what), std::move(ready), std::move(act));
  }

  // Waits until the move prompt of move 3 is shown: the computer's reply to a first move.
  void await_the_computers_reply(std::string what) {
    check(
        std::move(what),
        [](const TextScreen& s) { return move_prompt_shown(s) && row_has(s, 1, "MOVE:    3"); },
        [](const TextScreen&) {});
  }

  void leave_title_screen() {
    type_when(
        "title", [](const TextScreen& s) { return row_has(s, 6, "PRESS SPACE BAR TO BEGIN-"); },
        " ");
  }
  // The questions before the first game of a run with two keyboard players.
  void answer_first_game_questions(char cols = '5', bool hockey = true, char level = '1') {
    answer("NO. OF BOARD COLS (5,6,7,8)? ", std::string(1, cols));
    answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
    answer("OF SCREEN? ", "2");  // White's home row at the top
    answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", hockey ? "Y" : "N");
    if (hockey) {
      answer("WHITE: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
      answer("BLACK: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
    }
    answer(hockey ? "BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? "
                  : "BACKWARD KICKS OK FOR ATTACKERS (Y/N)? ",
           "N");
    answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", std::string(1, level));
  }
  // A resumed game asks only these: no draw offers, the given orientation and level.
  void answer_resumed_game_questions(char screen = '2', char level = '1') {
    answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
    answer("OF SCREEN? ", std::string(1, screen));
    answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", std::string(1, level));
  }
  // A move typed at "YOUR MOVE? " as its digits ("6453" + "55" for a shot), on whichever
  // message line asks for it with nothing typed yet.
  void move(std::string digits) { type_when("move " + digits, move_prompt_shown, digits); }
  static bool move_prompt_shown(const TextScreen& s) {
    for (int row : {4, 21}) {
      const std::string tail = row_of(s, row).substr(28);
      if (tail.rfind("YOUR MOVE? ", 0) == 0 && tail.find_first_not_of(' ', 11) == std::string::npos)
        return true;
    }
    return false;
  }
  // The quit box, confirmed.
  void quit_when(std::string what, ScriptedPlatform::Ready ready) {
    platform.when(std::move(what), std::move(ready),
                  [this](const TextScreen&) { platform.push_function_key(1); });
    answer("QUIT? ", "Y");
  }
  // At the end of a game: asks for the next one and leaves at its first question.
  void next_game_then_leave() {
    key_when(
        "next game", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); }, Key(' '));
    quit_when("quit at the next board size",
              [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); });
  }
  void quit_at_move() { quit_when("quit at the move prompt", move_prompt_shown); }

  // Runs the program to its end; the script must have been used up.
  int run(std::string tail = "") {
    StartupOptions options = parse_command_tail(tail);
    options.assist = assist;
    return run_with(options);
  }
  int run_with(const StartupOptions& options) {
    Program program(platform);
    if (configure) configure(program);
    current = &program;
    int status = -1;
    try {
      status = program.run(options, nullptr);
    } catch (const FakePlatformStuck& stuck) {
      ADD_FAILURE() << "stuck before step \"" << platform.next_step() << "\" with the cursor at "
                    << program.screen().cursor_row() << "," << program.screen().cursor_col() << ": "
                    << stuck.what();
    }
    final_state = program.state();
    final_screen = program.screen();
    current = nullptr;
    EXPECT_TRUE(platform.script_done()) << "step not reached: " << platform.next_step();
    return status;
  }

  std::optional<std::string> file(const std::string& name) {
    return platform.fake_files().get(name);
  }

  // The program while run() runs it (for checks inside the script).
  SharedState& live_state() { return current->state(); }

  ScriptedPlatform platform;
  bool assist = false;                      // the assisted mode, as --assist turns it on
  std::function<void(Program&)> configure;  // called before the program runs
  Program* current = nullptr;
  SharedState final_state;
  TextScreen final_screen;
};

// The text of a saved game: an 8 x 5 hockey game at its kick-off (three attackers a side),
// Black to move in round 1, changed as the test needs.
inline std::string saved_game(const std::function<void(SharedState&)>& change = {}) {
  SharedState s;
  Random random(3);
  Rules rules(s.setup, random);
  s.setup.game_mode = GameMode::kHockey;
  s.setup.attacker_count = {3, 3};
  s.setup.defender_count = {2, 2};
  s.setup.board_rows = 8;
  s.setup.board_cols = 5;
  rules.set_goal_rows();
  rules.setup_kickoff(s.game.game_board);
  s.game.side_to_move = Side::Black;
  s.game.round_side = Side::Black;
  s.game.round_no = 1;
  s.game.move_no = 1;
  if (change) change(s);
  return write_saved_game(s.setup, s.game);
}

// A saved game in which Black's attacker beside the puck has an open column to White's home
// row: Black wins at its first move.
inline std::string saved_game_black_scores_at_once() {
  return saved_game([](SharedState& s) {
    s.game.game_board.cell[6][4] = kEmpty;
    s.game.game_board.cell[5][4] = kAttacker;
    s.game.game_board.cell[5][3] = kEmpty;
    s.game.game_board.cell[4][5] = kPuck;
    s.game.game_board.set_puck_square({4, 5});
  });
}

// A short hockey game on 8 x 5 with three attackers a side: Black shoots the puck out to the
// right edge, walks an attacker beside it and scores down column 5 in round 3 while White's
// goalie shuffles.
inline const std::vector<std::string> kBlackScoresIn3Rounds = {
    "64"
    "53"
    "55",
    "13"
    "11",
    "53"
    "54",
    "11"
    "12",
    "54"
    "55"
    "15"};

}  // namespace gp::test
