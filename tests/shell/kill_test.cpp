// Crash safety of the real program: the computer plays itself in a real terminal and the
// program is killed with SIGKILL at random moments, while it plays and while it quits (when it
// writes its three files). After every kill each state file that exists must be whole, the old
// one or the new one exactly as the game writes it, and the next start must be clean: no "already
// running", the leftover temporaries cleared, a saved game resumed.
//
//   GRIDPUCK_KILL_TRIALS   kills (default 24)
//   GRIDPUCK_KILL_SEED     seed of the moments chosen (default 1)
#include <poll.h>
#include <sys/inotify.h>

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

class KillTest : public TmuxTest {
 protected:
  // Both sides played by the computer at level 1 with the shortest pause, so that games run
  // and end by themselves.
  void write_computer_settings() {
    SharedState s;
    s.players.player_type = {PlayerType{}, PlayerType::kComputer, PlayerType::kComputer};
    s.players.pause_secs = 0.1f;
    s.turn.level = 1;
    write_file(kSettingsFileName, settings_text(s));
  }

  // From the title screen to a game under way, answering the questions as they come.
  bool reach_play() {
    leave_title();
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
      const std::string now = screen();
      if (now.find("THINKING") != std::string::npos || now.find("->") != std::string::npos)
        return true;
      for (const auto& [prompt, key] : answers)
        if (now.find(prompt) != std::string::npos) {
          keys(key);
          break;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ADD_FAILURE() << "no game under way\n" << screen();
    return false;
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

// Issue: killed between the tally's rename and the saved game's removal at the end of a game,
// the next start resumed the finished game and counted its result again. The kill comes as
// the tally is renamed into place (seen through inotify), at once and a little later; after it
// the win is in the tally or still to be played in a saved game, never both, and the next
// start leaves it so.
class TallyKillTest : public KillTest, public ::testing::WithParamInterface<int> {
 protected:
  int black_wins() {
    SharedState s;
    read_scores(read_text(dir_ / kScoreFileName), s);
    return s.match.match_score[kBlack];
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

TEST_F(KillTest, KilledAtAnyMomentTheStateFilesStayWholeAndTheNextStartIsClean) {
  const long trials = env_number("GRIDPUCK_KILL_TRIALS", 24);
  std::mt19937 random(static_cast<unsigned>(env_number("GRIDPUCK_KILL_SEED", 1)));
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  write_computer_settings();
  int killed_playing = 0, killed_quitting = 0, temporaries_cleared = 0;
  int left_behind = 0;  // temporaries the last kill left
  for (long trial = 1; trial <= trials; ++trial) {
    if (trial == 1)
      start();
    else
      restart();
    if (!reach_play()) break;
    EXPECT_EQ(screen().find("already running"), std::string::npos) << "trial " << trial;
    EXPECT_EQ(temporaries(), 0) << "trial " << trial << ": temporaries left by the last kill";
    if (left_behind > 0) ++temporaries_cleared;
    const int pid = program_pid();
    if (trial % 2 == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 1500)));
      ++killed_playing;
    } else {
      // The quit writes the saved game, the tally and the settings: kill somewhere in there.
      std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 800)));
      keys("F1");
      if (!wait_for("QUIT?")) {
        ADD_FAILURE() << "trial " << trial << ": no quit box\n" << screen();
        break;
      }
      keys("y");
      std::this_thread::sleep_for(std::chrono::microseconds(between(0, 40000)));
      ++killed_quitting;
    }
    kill_program(pid);
    check_files_whole(static_cast<int>(trial));
    left_behind = temporaries();
  }
  // A last start after the last kill is as clean as the others and quits in order.
  restart();
  ASSERT_TRUE(reach_play());
  EXPECT_EQ(temporaries(), 0);
  keys("F1");
  ASSERT_TRUE(wait_for("QUIT?")) << screen();
  keys("y");
  leave_closing_screen();
  EXPECT_TRUE(wait_for("EXIT=0")) << screen();
  check_files_whole(static_cast<int>(trials) + 1);
  std::printf(
      "kill: %ld trials, %d killed while playing, %d while quitting, %d saved games left "
      "whole, %d starts cleared a temporary\n",
      trials, killed_playing, killed_quitting, saved_games_left, temporaries_cleared);
}

}  // namespace
}  // namespace gp::testing
