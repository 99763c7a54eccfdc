// A long random session on the fake platform: keys, clicks, quiet spells and terminal resizes
// chosen by a seeded random source reach the whole program through every screen (title,
// questions, move entry, quit box, instructions, the computer thinking for both sides), run
// after run on the same files. After every step the game position must be sound, every counter
// in range and the saved cursor states balanced; after every run the state files it left must
// read back.
//
//   GRIDPUCK_SOAK_STEPS   steps (default 10000)
//   GRIDPUCK_SOAK_SEED    seed of the random source (default 1)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "platform/frame.h"
#include "rules/rules.h"
#include "rules/saved_game.h"
#include "session_fixture.h"

namespace gp::test {
namespace {

constexpr const char* kDocMarker = "SOAK INSTRUCTIONS";
// The soak holds the computer to the low levels, so that its thinking stays short; the levels
// themselves are the search tests' business.
constexpr int kHighestSoakLevel = 3;
// The computer reads the keyboard at most this often by the real clock (see
// ConsoleComputerUi::kDefaultPollInterval). Waiting that long after giving it a key makes the
// key arrive at the same point of its thinking in every run, so a seed replays its session.
constexpr auto kComputerPollGap = std::chrono::microseconds{2500};
// The deepest the saved cursor states can nest: a quit box or a question over a painting
// handler over the instructions viewer.
constexpr std::size_t kMaxCursorNesting = 4;

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtol(text, nullptr, 10);
}

enum class Screen { kTitle, kQuestion, kMoveEntry, kQuitBox, kInstructions, kComputerThinking };
const char* screen_name(Screen s) {
  switch (s) {
    case Screen::kTitle:
      return "title";
    case Screen::kQuestion:
      return "question";
    case Screen::kMoveEntry:
      return "move entry";
    case Screen::kQuitBox:
      return "quit box";
    case Screen::kInstructions:
      return "instructions";
    case Screen::kComputerThinking:
      return "computer thinking";
  }
  return "?";
}

// Plays the user at random. Each step is taken when the program waits (its idle pass) with no
// input left over: one key, one click, a resize or a quiet spell. The checks run at every idle
// pass, so also while the program works through a step.
class SoakPlatform : public FakePlatform {
 public:
  explicit SoakPlatform(std::uint64_t seed) : random_(seed) {
    set_idle_limit(200000);
    fake_files().put("GRIDPUCK.DOC", instructions_text());
  }

  // The program that is running now, for the checks.
  void watch(Program* program) { program_ = program; }
  void set_budget(long steps) { budget_ = steps; }
  bool budget_spent() const { return steps_ >= budget_; }

  void idle(const TextScreen& screen) override {
    if (program_ != nullptr) check();
    if (keys_waiting() == 0 && clicks_waiting() == 0) {
      if (budget_spent())
        leave(screen);
      else if (quiet_idles_ > 0)
        --quiet_idles_;
      else
        step(screen);
      if (computer_to_move() && keys_waiting() + clicks_waiting() > 0)
        std::this_thread::sleep_for(kComputerPollGap);
    }
    FakePlatform::idle(screen);
  }

  void present(const TextScreen& screen) override {
    FakePlatform::present(screen);
    // What a terminal of the current size would show, worked out as the real one does.
    const Frame frame = compose_frame(screen, rows_, cols_, glyphs_, FrameExtras{});
    EXPECT_EQ(frame.too_small, rows_ < TextScreen::kRows || cols_ < TextScreen::kCols);
  }

  long steps() const { return steps_; }
  std::map<std::string, long> counts;   // keys, clicks, resizes, quiet spells
  std::map<Screen, long> screens_seen;  // steps taken on each screen
  std::size_t deepest_nesting = 0;
  long failed_checks = 0;

 private:
  static std::string instructions_text() {
    std::string text;
    for (int line = 1; line <= 45; ++line)
      text += std::string(kDocMarker) + " LINE " + std::to_string(line) + "\r\n";
    return text;
  }

  int pick(int n) { return random_.random_int(n) - 1; }  // 0..n-1

  bool computer_to_move() const {
    if (program_ == nullptr) return false;
    const SharedState& s = program_->state();
    return s.run.clock_running && s.players.played_by_computer(s.game.side_to_move);
  }

  void step(const TextScreen& screen) {
    ++steps_;
    if (program_ != nullptr) note_screen(screen, program_->state());
    // While the terminal is too small the program throws keys away: only a resize helps then.
    const bool visible = rows_ >= TextScreen::kRows && cols_ >= TextScreen::kCols;
    if (visible && program_ != nullptr && program_->state().turn.level > kHighestSoakLevel) {
      push_function_key(7);  // the level down again
      ++counts["level held down"];
      return;
    }
    if (visible && cursor_after(screen, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ")) {
      push_key(Key(static_cast<char>('1' + pick(kHighestSoakLevel))));
      ++counts["keys"];
      return;
    }
    const int roll = pick(100);
    if (roll < 70) {
      push_key(random_key());
      ++counts["keys"];
    } else if (roll < 85) {
      push_click(1 + pick(TextScreen::kRows), 1 + pick(TextScreen::kCols));
      ++counts["clicks"];
    } else if (roll < 90) {
      click_a_legend_label(screen);
      ++counts["legend clicks"];
    } else if (roll < 95) {
      resize();
      ++counts["resizes"];
    } else {
      quiet_idles_ = 1 + pick(300);  // up to three seconds: the clock ticks, pauses run out
      ++counts["quiet spells"];
    }
  }

  Key random_key() {
    static const std::string kAnswers = "YNYN12345678 \r";
    static const std::string kMoveKeys = "DRFQX!";
    const int roll = pick(100);
    if (roll < 45) return Key(kAnswers[pick(static_cast<int>(kAnswers.size()))]);
    if (roll < 52) return Key(kMoveKeys[pick(static_cast<int>(kMoveKeys.size()))]);
    if (roll < 60) return key::kEsc;
    if (roll < 62) return pick(2) == 0 ? key::kCtrlC : key::kCtrlD;
    // F1 (the quit box) is rarer than the others, so that games run long enough.
    if (roll < 63) return key::function(1);
    if (roll < 85) return key::function(2 + pick(9));  // F2..F10
    if (roll < 92) {
      const Key arrows[] = {key::kUp, key::kDown, key::kLeft, key::kRight};
      return arrows[pick(4)];
    }
    if (roll < 96) return Key::extended(pick(256));
    return Key(static_cast<char>(pick(256)));
  }

  // The bottom two rows hold the function-key labels.
  void click_a_legend_label(const TextScreen& screen) {
    const int row = TextScreen::kRows - pick(2);
    const std::string text = row_of(screen, row);
    int col = 1 + pick(TextScreen::kCols);
    for (int tries = 0; tries < 10 && text[col - 1] == ' '; ++tries)
      col = 1 + pick(TextScreen::kCols);
    push_click(row, col);
  }

  void resize() {
    const int roll = pick(4);
    if (roll == 0)  // too small, perhaps absurdly
      resize_to(pick(TextScreen::kRows), pick(TextScreen::kCols));
    else
      resize_to(TextScreen::kRows + (roll == 1 ? pick(40) : 0),
                TextScreen::kCols + (roll == 1 ? pick(120) : 0));
  }

  void resize_to(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    set_terminal_size(rows, cols);
  }

  // Past the budget the user quits: F1, and yes once the box asks (the box throws away keys
  // typed before it asks). A quit confirmed during a game waits for the game's next poll of the
  // keyboard, which a question in the way does not count as: "N" answers it.
  void leave(const TextScreen& screen) {
    resize_to(TextScreen::kRows, TextScreen::kCols);  // keys reach a screen that can be seen
    if (cursor_after(screen, "QUIT? "))
      push_key(Key('Y'));
    else if (program_ != nullptr && program_->state().turn.quit_requested)
      push_key(Key('N'));
    else
      push_function_key(1);
  }

  void check() {
    const SharedState& s = program_->state();
    const std::size_t nesting = program_->console().canvas().saved_cursor_states().size();
    deepest_nesting = std::max(deepest_nesting, nesting);
    const bool ok = check_value(nesting <= kMaxCursorNesting, "the saved cursor states nest") &&
                    check_counters(s) && check_position(s);
    if (!ok) ++failed_checks;
  }

  bool check_value(bool holds, const char* what) {
    if (!holds && failed_checks < 5)
      ADD_FAILURE() << what << " (step " << steps_ << ", seed " << seed_text() << ")";
    return holds;
  }

  std::string seed_text() const { return std::to_string(env_number("GRIDPUCK_SOAK_SEED", 1)); }

  bool check_counters(const SharedState& s) {
    auto side = [](Side v) { return is_side_number(side_number(v)); };
    auto colour = [](int v) { return v >= 1 && v <= 7; };
    auto counter = [](int v) { return v >= 0 && v <= 32767; };
    auto player = [](PlayerType t) {
      return t == PlayerType::kKeyboard || t == PlayerType::kComputer;
    };
    const GameRecord& g = s.game;
    const DisplaySettings& d = s.display;
    return check_value(counter(g.move_no) && counter(g.round_no) && counter(s.match.game_no),
                       "the move, round and game numbers are in range") &&
           check_value(counter(s.match.match_score[0]) && counter(s.match.match_score[1]) &&
                           counter(s.match.match_score[2]),
                       "the tally is in range") &&
           check_value(s.turn.level >= 0 && s.turn.level <= s.run.max_level,
                       "the level is in range") &&
           check_value(s.players.pause_secs >= 0.1f && s.players.pause_secs <= 9.9f,
                       "the pause is in range") &&
           check_value(player(s.players.player_type[Side::White]) &&
                           player(s.players.player_type[Side::Black]),
                       "the player types are keyboard or computer") &&
           check_value(side(g.side_to_move) && side(g.round_side), "the sides are sides") &&
           check_value(colour(d.white_side_colour) && colour(d.black_side_colour) &&
                           colour(d.tie_colour) && d.border_colour >= 0 && d.border_colour <= 7,
                       "the colours are in range") &&
           check_value(s.turn.debug_level >= 0 && s.turn.debug_level <= 2,
                       "the debug level is in range") &&
           check_value(g.game_seconds >= 0 && g.side_seconds[Side::White] >= 0 &&
                           g.side_seconds[Side::Black] >= 0,
                       "the clocks are not negative");
  }

  bool check_position(const SharedState& s) {
    if (!s.run.clock_running) return true;  // no game on the board yet
    return check_value(
               is_well_formed_position(s.game.game_board, s.setup.board_rows, s.setup.board_cols),
               "the game position is consistent") &&
           check_value(s.game.position_history.index >= 0 && s.game.position_history.index <= 10,
                       "the history ring position is in range");
  }

  void note_screen(const TextScreen& screen, const SharedState& s) {
    if (row_has(screen, 6, "PRESS SPACE BAR TO BEGIN-")) ++screens_seen[Screen::kTitle];
    if (screen_has(screen, "QUIT?")) ++screens_seen[Screen::kQuitBox];
    if (screen_has(screen, kDocMarker)) ++screens_seen[Screen::kInstructions];
    if (SessionTest::move_prompt_shown(screen)) ++screens_seen[Screen::kMoveEntry];
    if (cursor_after(screen, "? ")) ++screens_seen[Screen::kQuestion];
    if (s.run.clock_running && s.players.both_computer()) ++screens_seen[Screen::kComputerThinking];
  }

  Random random_;
  Program* program_ = nullptr;
  long budget_ = 0;
  long steps_ = 0;
  int quiet_idles_ = 0;
  int rows_ = TextScreen::kRows;
  int cols_ = TextScreen::kCols;
  GlyphTable glyphs_ = make_glyph_table(true);
};

// The files a run left must be what the game writes: a saved game that resumes, and a tally
// and settings that read back as they were written.
void check_state_files(FakeFileSystem& files, int run) {
  if (auto saved = files.get(kSavedGameFileName)) {
    GameSetup setup;
    GameRecord game;
    EXPECT_TRUE(read_saved_game(*saved, setup, game))
        << "run " << run << " left a saved game that does not resume";
  }
  if (auto scores = files.get(kScoreFileName)) {
    SharedState s;
    read_scores(*scores, s);
    EXPECT_EQ(scores_text(s), *scores) << "run " << run;
  }
  if (auto settings = files.get(kSettingsFileName)) {
    SharedState s;
    s.turn.level = 1;
    read_settings(*settings, s, Palette::for_display(true));
    EXPECT_EQ(settings_text(s), *settings) << "run " << run;
  }
}

TEST(Soak, RandomKeysClicksAndResizesKeepTheGameSound) {
  const long budget = env_number("GRIDPUCK_SOAK_STEPS", 10000);
  const long seed = env_number("GRIDPUCK_SOAK_SEED", 1);
  // One search thread, so that the same seed plays the same session.
  setenv("GRIDPUCK_THREADS", "1", 1);
  SoakPlatform platform(static_cast<std::uint64_t>(seed));
  platform.set_budget(budget);
  Random switches(static_cast<std::uint64_t>(seed) + 1);
  const char* tails[] = {"", "", "", "S", "M", "D", "A", "SD"};
  int runs = 0;
  long games = 0;
  while (!platform.budget_spent() && platform.failed_checks == 0) {
    ++runs;
    Program program(platform);
    platform.watch(&program);
    try {
      program.run(parse_command_tail(tails[switches.random_int(8) - 1]), nullptr);
    } catch (const FakePlatformStuck& stuck) {
      ADD_FAILURE() << "run " << runs << " stuck: " << stuck.what();
      break;
    }
    platform.watch(nullptr);
    games += program.state().match.game_no;
    check_state_files(platform.fake_files(), runs);
  }
  std::printf("soak: seed %ld, %ld steps, %d runs, %ld games started, deepest cursor nesting %zu\n",
              seed, platform.steps(), runs, games, platform.deepest_nesting);
  for (const auto& [what, count] : platform.counts)
    std::printf("soak:   %s %ld\n", what.c_str(), count);
  for (const auto& [screen, steps] : platform.screens_seen)
    std::printf("soak:   steps on the %s screen: %ld\n", screen_name(screen), steps);
  EXPECT_EQ(platform.failed_checks, 0);
  if (budget >= 10000) {
    for (Screen s : {Screen::kTitle, Screen::kQuestion, Screen::kMoveEntry, Screen::kQuitBox,
                     Screen::kInstructions, Screen::kComputerThinking})
      EXPECT_GT(platform.screens_seen[s], 0)
          << "the soak never reached the " << screen_name(s) << " screen";
  }
}

}  // namespace
}  // namespace gp::test
