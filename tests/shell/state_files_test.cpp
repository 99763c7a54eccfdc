/*
 * Checks the text of the tally and settings files, and the loading and saving of all the state
 * files on a file system held in memory. The text functions turn a SharedState into lines and back
 * and are tried alone; StateFiles joins them to the files and reports trouble through the log,
 * notices() and closing_notice(). What a load meets also decides whether later saves of that file
 * write at all, so the order of the calls matters.
 */
#include "shell/state_files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake_platform.h"
#include "rules/rules.h"
#include "rules/saved_game.h"

namespace gp::testing {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Members are built in the order they stand, so state_files must stay last: it is given the four
// above it. It works on this very state, so a test changes state and then calls a save.
class StateFilesTest : public ::testing::Test {
 protected:
  StateFilesTest() {
    log.keep_in_memory();
    state.display.white_side_colour = 7;
    state.display.black_side_colour = 4;
    state.display.tie_colour = 2;
  }
  bool logged(std::string_view text) const {
    for (const std::string& line : log.lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  FakeFileSystem files;
  DebugLog log;
  SharedState state;
  Palette colour_palette = Palette::for_display(true);
  StateFiles state_files{files, log, state, colour_palette};
};

TEST_F(StateFilesTest, ScoreFileIsOneLineOfPrintZones) {
  state.match.match_score = {3, 5, 2};
  // Each number but the last fills a zone of 14 columns: a blank or minus sign, the digits, one
  // blank, then fill. So 3 takes three columns and 11 of fill, 12 takes four and 10. The counts
  // stand as tie, White, Black.
  EXPECT_EQ(scores_text(state), " 3 " + blanks(11) + " 5 " + blanks(11) + " 2 \r\n");
  state.match.match_score = {0, 12, -1};
  EXPECT_EQ(scores_text(state), " 0 " + blanks(11) + " 12 " + blanks(10) + "-1 \r\n");
}

TEST_F(StateFilesTest, SettingsFileIsTwoLinesOfPrintZones) {
  state.players.player_type = {PlayerType::kKeyboard, PlayerType::kComputer};
  state.players.pause_secs = 0.5f;
  state.turn.level = 3;
  EXPECT_EQ(settings_text(state), " 1 " + blanks(11) + " 2 " + blanks(11) + " .5 " + blanks(10) +
                                      " 3 \r\n" + " 7 " + blanks(11) + " 4 " + blanks(11) +
                                      " 2 \r\n");
  state.players.pause_secs = 1.0f;
  // The pause is the third number, so it starts after two zones of 14, at offset 28.
  EXPECT_EQ(settings_text(state).substr(28, 4), " 1  ") << "a whole number has no point";
  // 1.1 has no exact float; the nearest is about 1.10000002, and the text must not show that tail.
  state.players.pause_secs = 1.1f;
  EXPECT_EQ(settings_text(state).substr(28, 5), " 1.1 ");
}

TEST_F(StateFilesTest, SettingsReadBackAsWritten) {
  state.players.player_type = {PlayerType::kComputer, PlayerType::kKeyboard};
  state.players.pause_secs = 2.3f;
  state.turn.level = 7;
  state.display.white_side_colour = 5;
  state.display.black_side_colour = 3;
  state.display.tie_colour = 6;
  SharedState read;
  read_settings(settings_text(state), read, colour_palette);
  EXPECT_EQ(read.players.player_type, state.players.player_type);
  EXPECT_FLOAT_EQ(read.players.pause_secs, 2.3f);
  EXPECT_EQ(read.turn.level, 7);
  EXPECT_EQ(read.display.white_side_colour, 5);
  EXPECT_EQ(read.display.black_side_colour, 3);
  EXPECT_EQ(read.display.tie_colour, 6);
}

TEST_F(StateFilesTest, SettingsOutOfRangeAreBroughtIntoRange) {
  struct Case {
    const char* text;
    int white_type, black_type;
    float pause;
    int level, white, black, tie;
  };
  // Pause and level go to the nearer end of their range: 12 becomes 9.9 and -4 becomes 1. A player
  // type other than 1 or 2, or a colour outside 1 to 7, becomes the default instead, so an 8 for
  // Black gives 4, not 7. Commas part the numbers as blanks do.
  const Case cases[] = {
      {"1 1 12 0\r\n7 4 2\r\n", 1, 1, 9.9f, 1, 7, 4, 2},
      {"2,2,0,99\r\n1,7,3\r\n", 2, 2, 0.1f, 9, 1, 7, 3},
      {"3 -1 .05 -4\r\n0 8 -2\r\n", 1, 1, 0.1f, 1, 7, 4, 2},
      {"1 2 1 5 9 9 9", 1, 2, 1.0f, 5, 7, 4, 2},
  };
  for (const Case& c : cases) {
    SharedState s;
    // No case expects 3.0 or 4, so a pause or level that was not read would show up.
    s.players.pause_secs = 3.0f;
    s.turn.level = 4;
    read_settings(c.text, s, colour_palette);
    EXPECT_EQ(static_cast<int>(s.players.player_type[Side::White]), c.white_type) << c.text;
    EXPECT_EQ(static_cast<int>(s.players.player_type[Side::Black]), c.black_type) << c.text;
    EXPECT_FLOAT_EQ(s.players.pause_secs, c.pause) << c.text;
    EXPECT_EQ(s.turn.level, c.level) << c.text;
    EXPECT_EQ(s.display.white_side_colour, c.white) << c.text;
    EXPECT_EQ(s.display.black_side_colour, c.black) << c.text;
    EXPECT_EQ(s.display.tie_colour, c.tie) << c.text;
  }
}

TEST_F(StateFilesTest, DamagedSettingsKeepWhatWasReadBeforeTheDamage) {
  SharedState s;
  s.players.pause_secs = 3.0f;
  s.turn.level = 4;
  s.display.white_side_colour = 6;
  // Reading stops for good at the x: the two types before it are taken, while the 7 and the second
  // line, sound as they are, are not. White's colour therefore stays 6 and does not become 5.
  read_settings("2 2 x 7\r\n5 5 5\r\n", s, colour_palette);
  EXPECT_EQ(s.players.player_type[Side::White], PlayerType::kComputer);
  EXPECT_EQ(s.players.player_type[Side::Black], PlayerType::kComputer);
  EXPECT_FLOAT_EQ(s.players.pause_secs, 3.0f);
  EXPECT_EQ(s.turn.level, 4);
  EXPECT_EQ(s.display.white_side_colour, 6);

  SharedState empty;
  read_settings("", empty, colour_palette);
  EXPECT_EQ(empty.players.player_type,
            (BySide<PlayerType>{PlayerType::kKeyboard, PlayerType::kKeyboard}));
  read_settings("1 40000 1 1", empty, colour_palette);  // beyond 16 bits
  EXPECT_EQ(empty.players.player_type[Side::Black], PlayerType::kKeyboard);
}

TEST_F(StateFilesTest, MonochromeDisplayTakesTheDefaultColoursWhateverTheFileSays) {
  const Palette mono = Palette::for_display(false);
  SharedState s;
  s.display.colour_display = false;
  read_settings("1 1 1 1\r\n5 3 6\r\n", s, mono);
  EXPECT_EQ(s.display.white_side_colour, 7);
  EXPECT_EQ(s.display.black_side_colour, 7);
  EXPECT_EQ(s.display.tie_colour, 7);
}

TEST_F(StateFilesTest, ScoresReadWhatIsThereAndLeaveTheRest) {
  SharedState s;
  read_scores(" 4              9 \r\n", s);
  EXPECT_EQ(s.match.match_score, (std::array<int, 3>{4, 9, 0}));
  SharedState damaged;
  // 2.5 is no whole number, so reading ends there: it is not rounded, and the 3 after it is not
  // taken.
  read_scores("1 2.5 3", damaged);
  EXPECT_EQ(damaged.match.match_score, (std::array<int, 3>{1, 0, 0}));
  SharedState roundtrip;
  state.match.match_score = {11, 0, 32767};
  read_scores(scores_text(state), roundtrip);
  EXPECT_EQ(roundtrip.match.match_score, state.match.match_score);
}

TEST_F(StateFilesTest, FailedWriteKeepsTheOldFileAndIsLoggedOnly) {
  files.put(kScoreFileName, "old tally");
  // Either fault must leave the old bytes whole; a save that emptied the file before writing would
  // lose the tally on a full disk.
  for (FileFault fault : {FileFault::kNoSpace, FileFault::kNotWritable}) {
    files.set_fault(kScoreFileName, fault);
    state.match.match_score = {1, 2, 3};
    state_files.save_scores();
    EXPECT_EQ(files.get(kScoreFileName), "old tally");
  }
  EXPECT_TRUE(logged("could not write GRIDPUCK.SCR (Read-only file system)"));
  // The notice goes by the last save of a file: two failures give one sentence, and the success
  // below takes it back.
  EXPECT_EQ(state_files.closing_notice(), "COULD NOT SAVE THE TALLY.");
  files.clear_faults();
  state_files.save_scores();
  EXPECT_EQ(files.get(kScoreFileName), scores_text(state));
  EXPECT_EQ(state_files.closing_notice(), "") << "the last write counts";
}

TEST_F(StateFilesTest, SettingsThatCannotBeCreatedLeaveNoFile) {
  files.set_fault("*", FileFault::kCannotCreate);
  state_files.save_settings();
  EXPECT_FALSE(files.get(kSettingsFileName).has_value());
  EXPECT_TRUE(logged("could not write GRIDPUCK.SET"));
}

TEST_F(StateFilesTest, UnreadableFilesLeaveTheDefaultsAndAreNeverWritten) {
  files.put(kSettingsFileName, "2 2 5 5\r\n3 5 6\r\n");
  files.put(kScoreFileName, "1 1 1\r\n");
  files.put(kSavedGameFileName, "a game");
  files.set_fault("*", FileFault::kUnreadable);
  // Loading comes first because it marks a file as not to be touched. The mark outlasts the fault:
  // after clear_faults() the saves and the delete still change nothing, and closing_notice()
  // counts the saves as failed.
  state_files.load_settings();
  state_files.load_saved_game();
  state_files.load_scores();
  EXPECT_EQ(state.players.player_type[Side::White], PlayerType::kKeyboard);
  EXPECT_EQ(state.match.match_score[0], 0);
  files.clear_faults();  // even when they could be written later in the run
  state_files.save_settings();
  state_files.save_scores();
  state_files.save_game();
  state_files.delete_saved_game();
  EXPECT_TRUE(files.writes().empty());
  EXPECT_EQ(files.get(kSavedGameFileName), "a game");
  EXPECT_EQ(state_files.closing_notice(),
            "COULD NOT SAVE THE UNFINISHED GAME, THE TALLY AND THE SETTINGS.");
}

TEST_F(StateFilesTest, ReadAheadServesTheLoadersAndGathersTheNotices) {
  files.put(kScoreFileName, " 4  5  6 \r\n");
  files.set_fault(kSettingsFileName, FileFault::kNotRegular);
  // What is read here is kept for the loaders, so the tally loaded below is 4, 5, 6 and not the 9,
  // 9, 9 put in its place. The missing saved game gives no notice.
  state_files.read_ahead();
  files.put(kScoreFileName, " 9  9  9 \r\n");  // read once, before the title screen
  state_files.load_settings();
  state_files.load_saved_game();
  state_files.load_scores();
  EXPECT_EQ(state.match.match_score, (std::array<int, 3>{4, 5, 6}));
  EXPECT_EQ(state_files.notices(),
            std::vector<std::string>{
                "GRIDPUCK.SET IS NOT A PLAIN FILE: IT IS LEFT ALONE AND NOT SAVED."});
  state_files.save_scores();
  state_files.save_settings();
  EXPECT_EQ(state_files.closing_notice(), "COULD NOT SAVE THE SETTINGS.");
  for (const std::string& notice : state_files.notices()) EXPECT_LE(notice.size(), 80u);
}

TEST_F(StateFilesTest, SavedGameIsDeletedAndAMissingOneIsNoError) {
  state_files.delete_saved_game();
  files.put(kSavedGameFileName, "whatever");
  state_files.delete_saved_game();
  EXPECT_FALSE(files.exists(kSavedGameFileName));
  files.put(kSavedGameFileName, "whatever");
  files.set_fault(kSavedGameFileName, FileFault::kNotWritable);
  state_files.delete_saved_game();
  EXPECT_TRUE(logged("could not delete GRIDPUCK.TMP"));
}

TEST_F(StateFilesTest, SoundSavedGameIsResumed) {
  GameSetup setup;
  GameRecord game;
  setup.board_rows = 8;
  setup.board_cols = 6;
  // The fixed seed gives the same board in each run.
  Random random(3);
  Rules(setup, random).setup_kickoff(game.game_board);
  files.put(kSavedGameFileName, write_saved_game(setup, game));
  state_files.load_saved_game();
  EXPECT_TRUE(state.run.resumed_game);
  EXPECT_EQ(state.game.game_board, game.game_board);
  EXPECT_EQ(state.setup.board_cols, 6);
}

TEST_F(StateFilesTest, DamagedSavedGameIsNotResumed) {
  files.put(kSavedGameFileName, " 1 0 3 3 2 2\r\n 5 3 2\r\n");
  // Unlike the settings, a saved game is taken whole or not at all, so the board size must still
  // be 0 afterwards.
  state_files.load_saved_game();
  EXPECT_FALSE(state.run.resumed_game);
  EXPECT_EQ(state.setup.board_rows, 0) << "nothing of a damaged file is taken";
  EXPECT_TRUE(logged("GRIDPUCK.TMP is damaged"));
}

}  // namespace
}  // namespace gp::testing
