// Crash safety of the real program: the computer plays itself in a real terminal and the
// program is killed with SIGKILL at a random moment, while it plays (odd trials) or while it quits
// (even trials, when it writes its three files). Each trial is a test case of its own, so ctest
// runs them side by side: a first run quits in order and leaves all three files, the second is
// killed, and after the kill each state file that exists must be whole, the old one or the new one
// exactly as the game writes it; the third start must be clean (no "already running", the
// leftover temporaries cleared, the saved game resumed) and quit in order.
//
//   GRIDPUCK_KILL_TRIALS   trials that run (default 24); the cases past it are skipped. ctest
//                          knows the cases that test_shell had when it was built, at least 24:
//                          for more, run test_shell --gtest_filter='*KillTest*' with the variable.
//   GRIDPUCK_KILL_SEED     seed of the moments chosen (default 1), with the trial's number
#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/disk_file_system.h"
#include "tmux_fixture.h"

namespace gp::testing {
namespace {

long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

long kill_trials() { return env_number("GRIDPUCK_KILL_TRIALS", 24); }

class KillFixture : public TmuxTest {
 protected:
  // Both sides played by the computer at level 1 with the shortest pause, so that games run
  // and end by themselves.
  void write_computer_settings() {
    SharedState s;
    s.players.player_type = {PlayerType::kComputer, PlayerType::kComputer};
    s.players.pause_secs = 0.1f;
    s.turn.level = 1;
    write_file(kSettingsFileName, settings_text(s));
  }

  // From the title screen to a game under way, answering the questions as they come.
  bool reach_play(const std::string& window = "game") {
    leave_title(window);
    if (::testing::Test::HasFatalFailure()) return false;
    const std::map<std::string, std::string> answers = {{"ALLOW COMPUTER TO OFFER DRAWS", "n"},
                                                        {"OF SCREEN?", "2"},
                                                        {"HOCKEY MODE", "y"},
                                                        {"3 ATTACKERS", "y"},
                                                        {"3 DEFENDERS", "y"},
                                                        {"BACKWARD", "n"},
                                                        {"DIFFICULTY LEVEL", "1"},
                                                        {"PRESS ANY KEY", "Space"}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      const std::string now = screen(window);
      if (now.find("THINKING") != std::string::npos || now.find("->") != std::string::npos)
        return true;
      for (const auto& [prompt, key] : answers)
        if (now.find(prompt) != std::string::npos) {
          keys(key, window);
          break;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ADD_FAILURE() << "no game under way\n" << screen(window);
    return false;
  }

  // F1, yes, the closing screen, and the program ends by itself.
  void quit_in_order(const std::string& window) {
    keys("F1", window);
    ASSERT_TRUE(wait_for("QUIT?", window)) << screen(window);
    keys("y", window);
    if (wait_for("THANK YOU FOR PLAYING", window, 3)) keys("Space", window);
    ASSERT_TRUE(wait_for("EXIT=0", window)) << screen(window);
  }

  void kill_program(int pid) {
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Each file there is whole: read and written again it is the same text to the byte.
  void check_files_whole(int trial) {
    if (fs::exists(dir_ / kScoreFileName)) {
      const std::string text = read_text(dir_ / kScoreFileName);
      SharedState s;
      read_scores(text, s);
      EXPECT_EQ(scores_text(s), text) << "trial " << trial << ": the tally is not whole";
    }
    if (fs::exists(dir_ / kSettingsFileName)) {
      const std::string text = read_text(dir_ / kSettingsFileName);
      SharedState s;
      s.turn.level = 1;
      read_settings(text, s, Palette::for_display(true));
      EXPECT_EQ(settings_text(s), text) << "trial " << trial << ": the settings are not whole";
    }
    if (fs::exists(dir_ / kSavedGameFileName)) {
      const std::string text = read_text(dir_ / kSavedGameFileName);
      // Killed while a finished game's result was counted, it holds the record of that.
      if (const std::optional<FinishedGame> finished = read_finished_game(text)) {
        EXPECT_EQ(finished_game_text(*finished), text) << "trial " << trial;
        return;
      }
      GameSetup setup;
      GameRecord game;
      EXPECT_TRUE(read_saved_game(text, setup, game) && write_saved_game(setup, game) == text)
          << "trial " << trial << ": the saved game is not whole";
      ++saved_games_left;
    }
  }

  int temporaries() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
      for (const char* name : {kScoreFileName, kSettingsFileName, kSavedGameFileName})
        if (is_temporary_of(entry.path().filename().string(), name)) ++count;
    return count;
  }

  int saved_games_left = 0;
};

class KillTest : public KillFixture, public ::testing::WithParamInterface<long> {};

// Issue: killed between the tally's rename and the saved game's removal at the end of a game,
// the next start resumed the finished game and counted its result again. The kill comes as
// the tally is renamed into place (seen through inotify), at once and a little later; after it
// the win is in the tally or still to be played in a saved game, never both, and the next
// start leaves it so.
class TallyKillTest : public KillFixture, public ::testing::WithParamInterface<int> {
 protected:
  int black_wins() {
    SharedState s;
    read_scores(read_text(dir_ / kScoreFileName), s);
    return s.match.match_score[side_number(Side::Black)];
  }
  bool game_to_resume() {
    GameSetup setup;
    GameRecord game;
    return fs::exists(dir_ / kSavedGameFileName) &&
           read_saved_game(read_text(dir_ / kSavedGameFileName), setup, game);
  }
  // Waits until the tally is renamed into place; false after the time.
  static bool wait_for_tally_rename(int watch_fd, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    alignas(inotify_event) char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
      pollfd fd{watch_fd, POLLIN, 0};
      if (::poll(&fd, 1, 20) <= 0) continue;
      const ssize_t n = ::read(watch_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && std::string(event->name) == kScoreFileName) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }
};

TEST_P(TallyKillTest, KilledAsTheTallyIsWrittenTheResultIsCountedOnce) {
  write_computer_settings();
  write_file(kSavedGameFileName, saved_game_black_scores_at_once());
  const int watch_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch_fd, 0);
  ASSERT_GE(::inotify_add_watch(watch_fd, dir_.c_str(), IN_MOVED_TO), 0);
  start();
  leave_title();
  const int pid = program_pid();
  answer("ALLOW COMPUTER TO OFFER DRAWS", "n");
  answer("OF SCREEN?", "2");
  keys("1");  // the level: Black moves and wins at once
  const bool renamed = wait_for_tally_rename(watch_fd, 20);
  std::this_thread::sleep_for(std::chrono::microseconds(GetParam()));
  kill_program(pid);
  ::close(watch_fd);
  ASSERT_TRUE(renamed) << screen();
  EXPECT_EQ(black_wins() + (game_to_resume() ? 1 : 0), 1) << "killed after " << GetParam();
  check_files_whole(1);

  // The next start, left at its first question.
  restart();
  leave_title();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!wait_for("ALLOW COMPUTER TO OFFER DRAWS", "game", 0.05) &&
         !wait_for("NO. OF BOARD COLS", "game", 0.05) && std::chrono::steady_clock::now() < until) {
  }
  quit_with("F1");
  EXPECT_EQ(black_wins() + (game_to_resume() ? 1 : 0), 1) << "killed after " << GetParam();
  EXPECT_FALSE(fs::exists(dir_ / kSavedGameFileName) && !game_to_resume())
      << "the record of the finished game is settled";
}

INSTANTIATE_TEST_SUITE_P(MicrosecondsAfterTheRename, TallyKillTest,
                         ::testing::Values(0, 300, 3000));

TEST_P(KillTest, KilledAtAnyMomentTheStateFilesStayWholeAndTheNextStartIsClean) {
  const long trial = GetParam();
  if (trial > kill_trials()) GTEST_SKIP() << "GRIDPUCK_KILL_TRIALS is " << kill_trials();
  std::seed_seq seed{env_number("GRIDPUCK_KILL_SEED", 1), trial};
  std::mt19937 random(seed);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  write_computer_settings();
  // A game quit in order in a window of its own: the killed run has a saved game to resume and
  // an old copy of each file to replace.
  start("before");
  ASSERT_TRUE(reach_play("before"));
  quit_in_order("before");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());

  start();
  ASSERT_TRUE(reach_play());
  const int pid = program_pid();
  const bool while_quitting = trial % 2 == 0;
  if (!while_quitting) {
    std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 1500)));
  } else {
    // The quit writes the saved game, the tally and the settings: kill somewhere in there.
    std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 800)));
    keys("F1");
    ASSERT_TRUE(wait_for("QUIT?")) << "no quit box\n" << screen();
    keys("y");
    std::this_thread::sleep_for(std::chrono::microseconds(between(0, 40000)));
  }
  kill_program(pid);
  check_files_whole(static_cast<int>(trial));
  const int left_behind = temporaries();
  const int saved_games_after_kill = saved_games_left;

  // The next start after the kill is clean and quits in order.
  restart();
  ASSERT_TRUE(reach_play());
  EXPECT_EQ(screen().find("already running"), std::string::npos);
  EXPECT_EQ(temporaries(), 0) << "temporaries left by the kill";
  quit_in_order("game");
  check_files_whole(static_cast<int>(trial));
  std::printf(
      "kill: trial %ld of %ld killed while %s, %s, the next start cleared %d "
      "temporar%s\n",
      trial, kill_trials(), while_quitting ? "quitting" : "playing",
      saved_games_after_kill > 0 ? "the saved game left whole" : "no saved game left", left_behind,
      left_behind == 1 ? "y" : "ies");
}

// At least the default number of cases, so that ctest has them all whatever the variable says
// when test_shell is built.
INSTANTIATE_TEST_SUITE_P(Trials, KillTest, ::testing::Range(1L, std::max(kill_trials(), 24L) + 1),
                         [](const ::testing::TestParamInfo<long>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
}  // namespace gp::testing
