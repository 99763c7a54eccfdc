// Crash safety of the real program: the computer plays itself in a real terminal and the
// program is killed with SIGKILL at random moments, while it plays and while it quits (when it
// writes its three files). After every kill each state file that exists must be whole, the old
// one or the new one exactly as the game writes it, and the next start must be clean: no "already
// running", the leftover temporaries cleared, a saved game resumed.
//
//   GRIDPUCK_KILL_TRIALS   kills (default 24)
//   GRIDPUCK_KILL_SEED     seed of the moments chosen (default 1)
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
