// The result of a game is counted once whatever moment the program dies at. It was counted
// twice when the program died between writing the tally and removing the saved game: the next
// start resumed the finished game, and winning it again counted it again. The fake file system
// crashes at each change to the files in turn, from the end of the game on.
#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"
#include "shell/state_files.h"

namespace gp::test {
namespace {

const Tally kNoResult{0, 0, 0};
const Tally kBlackWon{0, 0, 1};

class ResultCountTest : public SessionTest {
 protected:
  ResultCountTest() { platform.log().keep_in_memory(); }

  // One run on the files as they are; true when it died at the crash point.
  bool run_once() {
    Program program(platform);
    try {
      program.run(parse_command_tail(""), nullptr);
    } catch (const FakeCrash&) {
      platform.forget_steps();
      platform.keyboard().discard_keys();
      return true;
    } catch (const FakePlatformStuck& stuck) {
      ADD_FAILURE() << "stuck before step \"" << platform.next_step() << "\": " << stuck.what();
    }
    EXPECT_TRUE(platform.script_done()) << "step not reached: " << platform.next_step();
    return false;
  }
  bool resumable_game_saved() {
    const std::optional<std::string> text = file(kSavedGameFileName);
    GameSetup setup;
    GameRecord game;
    return text && read_saved_game(*text, setup, game);
  }
  // Resumes the saved game, Black scores and the program leaves at the next game's question.
  void script_winning_the_saved_game() {
    leave_title_screen();
    answer_resumed_game_questions();
    move(kBlackScoresIn3Rounds.back());
    next_game_then_leave();
  }
  void script_leaving_at_the_first_question() {
    leave_title_screen();
    quit_when("first question",
              [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); });
  }
};

class CrashAtTheEndOfAGame : public ResultCountTest, public ::testing::WithParamInterface<int> {};

TEST_P(CrashAtTheEndOfAGame, ResultIsCountedOnce) {
  // A game saved one move before Black scores.
  leave_title_screen();
  answer_first_game_questions();
  for (std::size_t i = 0; i + 1 < kBlackScoresIn3Rounds.size(); ++i) move(kBlackScoresIn3Rounds[i]);
  quit_at_move();
  ASSERT_FALSE(run_once());
  ASSERT_TRUE(resumable_game_saved());

  platform.fake_files().crash_after_changes(GetParam());
  script_winning_the_saved_game();
  EXPECT_TRUE(run_once()) << "a change to crash at";

  platform.fake_files().crash_after_changes(-1);
  // The game is played again only where the program died before the result was counted.
  if (resumable_game_saved()) {
    script_winning_the_saved_game();
  } else {
    script_leaving_at_the_first_question();
  }
  ASSERT_FALSE(run_once());
  EXPECT_EQ(file(kScoreFileName), tally_text(kBlackWon));
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
}

// The end of the game writes the record and the tally and removes the record; the quit writes
// the tally and the settings.
INSTANTIATE_TEST_SUITE_P(AtEveryChange, CrashAtTheEndOfAGame, ::testing::Range(0, 5));

// A start that finds the record finishes the count, and may itself die at each of its changes.
class CrashWhileSettlingTheRecord : public ResultCountTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(CrashWhileSettlingTheRecord, ResultIsCountedOnce) {
  platform.fake_files().put(kSavedGameFileName, finished_game_text({kNoResult, kBlackWon}));
  platform.fake_files().put(kScoreFileName, tally_text(kNoResult));
  platform.fake_files().crash_after_changes(GetParam());
  script_leaving_at_the_first_question();
  EXPECT_TRUE(run_once());
  platform.fake_files().crash_after_changes(-1);
  script_leaving_at_the_first_question();
  ASSERT_FALSE(run_once());
  EXPECT_EQ(file(kScoreFileName), tally_text(kBlackWon));
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
}

// The tally written, then the record removed.
INSTANTIATE_TEST_SUITE_P(AtEveryChange, CrashWhileSettlingTheRecord, ::testing::Range(0, 2));

TEST_F(ResultCountTest, TallyChangedSinceTheRecordIsKept) {
  platform.fake_files().put(kSavedGameFileName, finished_game_text({kNoResult, kBlackWon}));
  platform.fake_files().put(kScoreFileName, tally_text({5, 0, 0}));
  script_leaving_at_the_first_question();
  ASSERT_FALSE(run_once());
  EXPECT_EQ(file(kScoreFileName), tally_text({5, 0, 0}));
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
  EXPECT_TRUE(logged(platform, "the tally has changed since the last game ended"));
}

// Where the record cannot be written the saved game goes before the tally is written, so
// that no start can resume the finished game.
TEST_F(ResultCountTest, SavedGameThatCannotBeMarkedIsRemovedBeforeTheTallyIsWritten) {
  platform.fake_files().put(kSavedGameFileName, "x");
  platform.fake_files().put(kScoreFileName, tally_text(kNoResult));
  platform.fake_files().set_fault(kSavedGameFileName, FileFault::kNoSpace);
  SharedState state;
  state.match.match_score = kBlackWon;
  const Palette palette = Palette::for_display(true);
  StateFiles state_files(platform.fake_files(), platform.log(), state, palette);
  platform.fake_files().crash_after_changes(2);  // the record's failed write, the removal
  EXPECT_THROW(state_files.save_result(kNoResult), FakeCrash);
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
  EXPECT_EQ(file(kScoreFileName), tally_text(kNoResult));
}

TEST(FinishedGameRecord, ReadsBackAndIsNoGameToResume) {
  const FinishedGame finished{{1, 2, 3}, {1, 3, 3}};
  const std::string text = finished_game_text(finished);
  EXPECT_EQ(read_finished_game(text), finished);
  GameSetup setup;
  GameRecord game;
  EXPECT_FALSE(read_saved_game(text, setup, game));
  EXPECT_FALSE(read_finished_game(saved_game()).has_value());
  EXPECT_FALSE(read_finished_game(text.substr(0, text.size() - 6)).has_value()) << "cut short";
}

}  // namespace
}  // namespace gp::test
