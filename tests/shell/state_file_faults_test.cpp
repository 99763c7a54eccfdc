// The whole program when its files are not what it expects: a file it cannot read, a name that
// is not a plain file, a directory it cannot write or lock, and counters and clocks at the ends
// of what the files hold.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "rules/number_text.h"
#include "session_fixture.h"
#include "shell/closing_screen.h"
#include "shell/state_files.h"
#include "shell/title_screen.h"

namespace gp::test {
namespace {

constexpr const char* kDirectoryNotice = "THE GAME'S DIRECTORY CANNOT BE WRITTEN";

class FileFaultTest : public SessionTest {
 protected:
  FileFaultTest() { platform.log().keep_in_memory(); }
  FakeFileSystem& files() { return platform.fake_files(); }
  // The title screen as it asks for the space bar, kept for the checks after the run.
  void keep_title_then_leave() {
    check(
        "title", [](const TextScreen& s) { return row_has(s, 6, "PRESS SPACE BAR TO BEGIN-"); },
        [this](const TextScreen& s) { title = s; });
    leave_title_screen();
  }
  void quit_then_keep_closing_screen() {
    quit_at_move();
    check(
        "closing screen",
        [](const TextScreen& s) { return screen_has(s, "THANK YOU FOR PLAYING"); },
        [this](const TextScreen& s) { closing = s; });
  }
  TextScreen title;
  TextScreen closing;
};

// Issue: a tally, settings or saved game that could not be read (chmod 000) was replaced by the
// defaults at the next quit. Now it is left alone, and the title screen says so once.
TEST_F(FileFaultTest, FileThatCannotBeReadIsLeftAloneAndToldOnTheTitleScreen) {
  for (const char* name : {kScoreFileName, kSettingsFileName, kSavedGameFileName}) {
    files().put(name, "the user's own");
    files().set_fault(name, FileFault::kUnreadable);
  }
  keep_title_then_leave();
  answer_first_game_questions();
  quit_then_keep_closing_screen();
  EXPECT_EQ(run(), 0);
  for (const char* name : {kScoreFileName, kSettingsFileName, kSavedGameFileName}) {
    EXPECT_EQ(file(name), "the user's own") << name;
    const std::string notice =
        std::string(name) + " CANNOT BE READ: IT IS LEFT ALONE AND NOT SAVED.";
    EXPECT_TRUE(screen_has(title, notice)) << notice << "\n" << screen_dump(title);
  }
  EXPECT_TRUE(files().writes().empty());
  EXPECT_TRUE(row_has(title, 6, "PRESS SPACE BAR TO BEGIN-")) << "the prompt stays where it was";
  EXPECT_TRUE(
      screen_has(closing, "COULD NOT SAVE THE UNFINISHED GAME, THE TALLY AND THE SETTINGS."));
  EXPECT_TRUE(logged(platform, "GRIDPUCK.SCR cannot be read (Permission denied)"));
}

// Issue: a named pipe as GRIDPUCK.TMP hung the game; now it is no file of ours, so it is
// neither read nor replaced nor deleted when the game ends.
TEST_F(FileFaultTest, NamedPipeInPlaceOfTheSavedGameIsLeftAloneWhenTheGameEnds) {
  files().set_fault(kSavedGameFileName, FileFault::kNotRegular);
  keep_title_then_leave();
  answer_first_game_questions();
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(
      screen_has(title, "GRIDPUCK.TMP IS NOT A PLAIN FILE: IT IS LEFT ALONE AND NOT SAVED."));
  EXPECT_TRUE(files().exists(kSavedGameFileName)) << "not deleted";
  EXPECT_EQ(final_state.match.match_score[2], 1);
  EXPECT_TRUE(file(kScoreFileName).has_value()) << "the other files are written as always";
}

// Issue: a hard-linked GRIDPUCK.SET was split off from its other name by the save. Such a file
// is left alone, as an unreadable one is, and the title screen says why.
TEST_F(FileFaultTest, HardLinkedStateFileIsLeftAloneAndToldOnTheTitleScreen) {
  files().put(kSettingsFileName, "the user's own");
  files().set_fault(kSettingsFileName, FileFault::kHardLinked);
  keep_title_then_leave();
  answer_first_game_questions();
  quit_then_keep_closing_screen();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(
      screen_has(title, "GRIDPUCK.SET HAS OTHER HARD LINKS: IT IS LEFT ALONE AND NOT SAVED."))
      << screen_dump(title);
  EXPECT_EQ(file(kSettingsFileName), "the user's own");
  EXPECT_TRUE(screen_has(closing, "COULD NOT SAVE THE SETTINGS.")) << screen_dump(closing);
  EXPECT_TRUE(file(kScoreFileName).has_value()) << "the other files are written as always";
}

TEST_F(FileFaultTest, StateFileFarTooLargeIsDamagedAndReplaced) {
  files().put(kScoreFileName, " 1  2  3 " + std::string(kStateFileLimit, ' '));
  keep_title_then_leave();
  answer_first_game_questions();
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match.match_score, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(file(kScoreFileName), scores_text(final_state));
  EXPECT_FALSE(screen_has(title, "GRIDPUCK.SCR")) << "damaged, as any other damaged file";
  EXPECT_TRUE(logged(platform, "GRIDPUCK.SCR is larger than"));
}

// A directory that cannot be written: told on the title screen and again at the quit that
// could not save the game; the play goes on, the log keeps the reason.
TEST_F(FileFaultTest, DirectoryThatCannotBeWrittenIsToldAndThePlayGoesOn) {
  files().set_fault("*", FileFault::kNotWritable);
  keep_title_then_leave();
  answer_first_game_questions();
  move(
      "6453"
      "55");
  quit_then_keep_closing_screen();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(row_has(title, kFileNoticeRow,
                      std::string(kDirectoryNotice) + ": NOTHING WILL BE SAVED IN THIS RUN."))
      << screen_dump(title);
  EXPECT_EQ(final_state.game.move_no, 2) << "the game was played";
  EXPECT_TRUE(row_has(closing, kClosingNoticeRow,
                      "COULD NOT SAVE THE UNFINISHED GAME, THE TALLY AND THE SETTINGS."))
      << screen_dump(closing);
  EXPECT_TRUE(logged(platform, "could not write GRIDPUCK.TMP (Read-only file system)"));
}

TEST_F(FileFaultTest, AllIsWellShowsNoNotice) {
  keep_title_then_leave();
  answer_first_game_questions();
  quit_then_keep_closing_screen();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row_of(title, kFileNoticeRow), std::string(80, ' '));
  EXPECT_EQ(row_of(closing, kClosingNoticeRow), std::string(80, ' '));
}

// Issue: when the lock could not be taken for any reason but another copy, the game ran on, and
// two copies shared one directory. A directory that cannot be used at all is refused, saying
// where and how to choose another, and nothing is touched.
TEST_F(FileFaultTest, DirectoryThatCannotBeUsedIsRefused) {
  files().put(kScoreFileName, "1 2 3\r\n");
  files().put(".gridpuck-GRIDPUCK.SCR-a1b2c3", "another copy's write in progress");
  files().set_lock_failure("Not a directory");
  Program program(platform);
  EXPECT_EQ(program.run(parse_command_tail(""), nullptr), 1);
  EXPECT_FALSE(program.already_running());
  EXPECT_EQ(program.refusal(),
            "gridpuck: cannot use the directory of the game's files (/games: Not a directory); "
            "not starting. GRIDPUCK_DIR chooses another directory.");
  EXPECT_TRUE(files().writes().empty());
  EXPECT_EQ(files().stale_cleanups(), 0);
  EXPECT_EQ(platform.present_count(), 0) << "nothing shown";
}

// Issue: where the file system could lock nothing (NFS without its lock service), the game
// refused to start at all. It plays on, names the directory on the title screen, and, holding
// no lock, leaves what may be another copy's write in progress alone.
TEST_F(FileFaultTest, DirectoryWhereNothingCanLockPlaysOnWithATitleNotice) {
  files().put(".gridpuck-GRIDPUCK.SCR-a1b2c3", "another copy's write in progress");
  files().set_lock_failure("fcntl: No locks available; flock: No locks available",
                           LockStatus::kUnsupported);
  keep_title_then_leave();
  answer_first_game_questions();
  quit_then_keep_closing_screen();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(row_has(title, kFileNoticeRow, "NO LOCK WORKS IN THE DIRECTORY BELOW"))
      << screen_dump(title);
  EXPECT_TRUE(row_has(title, kFileNoticeRow + 1, "/games")) << screen_dump(title);
  EXPECT_TRUE(row_has(title, kFileNoticeRow + 2, "GRIDPUCK_DIR")) << screen_dump(title);
  EXPECT_EQ(files().stale_cleanups(), 0);
  EXPECT_TRUE(file(".gridpuck-GRIDPUCK.SCR-a1b2c3").has_value());
  EXPECT_TRUE(file(kSavedGameFileName).has_value()) << "the game is saved as ever";
}

// Issue: one more win on a tally of 32767 wrote 32768, which the next start refused, resetting
// the other side's wins too.
TEST_F(FileFaultTest, TallyStopsAt32767AndKeepsTheOtherCounts) {
  files().put(kScoreFileName, " 7  5  32767 \r\n");
  leave_title_screen();
  answer_first_game_questions();
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
  SharedState next_run;
  read_scores(*file(kScoreFileName), next_run);
  EXPECT_EQ(next_run.match.match_score, (std::array<int, 3>{7, 5, 32767}));
}

// Issue: past 32767 moves or rounds the saved game was written with a counter that its reader
// refuses, so the game was lost at the next start.
TEST_F(FileFaultTest, MoveAndRoundCountersStopAt32767AndTheGameStillResumes) {
  files().put(kSavedGameFileName, saved_game([](SharedState& s) {
                s.game.round_no = kCounterLimit;
                s.game.move_no = kCounterLimit;
              }));
  leave_title_screen();
  answer_resumed_game_questions();
  move(
      "6453"
      "55");       // Black, in the resumed turn: no count
  move("1311");    // White: one more move
  quit_at_move();  // Black's turn of a new round
  EXPECT_EQ(run(), 0);
  SharedState resumed;
  ASSERT_TRUE(read_saved_game(*file(kSavedGameFileName), resumed.setup, resumed.game));
  EXPECT_EQ(resumed.game.move_no, kCounterLimit);
  EXPECT_EQ(resumed.game.round_no, kCounterLimit);
}

}  // namespace
}  // namespace gp::test
