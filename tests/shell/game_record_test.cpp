// The game record file as the game writes it: read back, played again to the saved game the
// game left, continued by a resumed game, and absent when no record is asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "host_io.h"
#include "rules/record_file.h"
#include "session_fixture.h"
#include "temp_path.h"

namespace gp::test {
namespace {

constexpr const char* kRecord = "games.rec";

// The digits of a move typed with White's home row at the top, as typed with it at the bottom.
std::string flipped(const std::string& digits) {
  std::string out = digits;
  for (std::size_t i = 0; i < out.size(); i += 2)
    out[i] = static_cast<char>('0' + 9 - (out[i] - '0'));
  return out;
}

class GameRecordTest : public SessionTest {
 public:
  StartupOptions recording() {
    StartupOptions options = parse_command_tail("");
    options.record_file = kRecord;
    options.assist = assist;
    return options;
  }
  // The first game's questions with White's home row drawn at the bottom.
  void answer_questions_white_at_bottom() {
    answer("NO. OF BOARD COLS (5,6,7,8)? ", "5");
    answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
    answer("OF SCREEN? ", "1");
    answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "Y");
    answer("WHITE: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
    answer("BLACK: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
    answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? ", "N");
    answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1");
  }
  // Plays the first three moves of the short game and quits at the fourth.
  void play_three_moves_and_quit() {
    leave_title_screen();
    answer_questions_white_at_bottom();
    for (int i = 0; i < 3; ++i) move(flipped(kBlackScoresIn3Rounds[i]));
    quit_at_move();
    ASSERT_EQ(run_with(recording()), 0);
  }
  RecordContents record() { return read_record(file(kRecord).value_or("")); }
  // The record's one game played again to its last move is the saved game that the game left,
  // byte for byte, and so is what the analysis tool's replay writes.
  void expect_replay_gives_the_saved_game(int moves) {
    const std::string text = file(kRecord).value_or("");
    const RecordContents contents = record();
    EXPECT_EQ(contents.skipped_lines, 0);
    ASSERT_EQ(contents.games.size(), 1u) << text;
    const RecordedGame& game = contents.games[0];
    EXPECT_EQ(game.move_count(), moves) << text;
    EXPECT_FALSE(game.winner.has_value());
    ReplayBoard board;
    std::string problem;
    ASSERT_TRUE(replay_game(game, game.move_count(), board, problem)) << problem;
    const auto saved = file(kSavedGameFileName);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(write_saved_game(board.setup, board.record), *saved) << text;

    const std::string path = gp::test::unique_temp_path("game_record") + ".rec";
    std::ofstream(path, std::ios::binary) << text;
    int status = -1;
    const std::string replayed = gp::test::run_command(
        std::string("'") + GRIDPUCK_BINARY_DIR + "/gridpuck-analyse' replay '" + path + "'",
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(replayed, *saved);
  }
};

TEST_F(GameRecordTest, QuitGameIsRecordedAndReplaysToItsSavedGame) {
  play_three_moves_and_quit();
  const std::string text = file(kRecord).value_or("");
  for (const char* line :
       {" [Board \"8x5\"]\n", " [Mode \"hockey\"]\n", " [White \"keyboard\"]\n",
        " [Orientation \"White at the bottom\"]\n", " [Shots \"forward only\"]\n",
        " [WhiteLineUp \"3 attackers, 2 defenders\"]\n", " 1. B 3,4->4,3 [4,5] {clock ",
        " 2. W 8,3->8,1 {clock ", " saved {clock "})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  expect_replay_gives_the_saved_game(3);
}

// Moves taken back in the assisted mode leave the record: what it replays to is the game as it
// was played on, between two players at the keyboard and against the computer.
TEST_F(GameRecordTest, TakebacksBetweenHumansLeaveTheRecordTrue) {
  assist = true;
  leave_title_screen();
  answer_first_game_questions();
  move("645355");
  move("1311");
  move("U");     // White's move
  move("1315");  // another one
  move("U");
  move("U");  // back to the start
  move("645355");
  move("1311");
  move("5354");
  quit_at_move();
  ASSERT_EQ(run_with(recording()), 0);
  const std::string text = file(kRecord).value_or("");
  EXPECT_NE(text.find(" takeback 1 {clock "), std::string::npos) << text;
  EXPECT_NE(text.find(" takeback 0 {clock "), std::string::npos) << text;
  expect_replay_gives_the_saved_game(3);
}

TEST_F(GameRecordTest, TakebackAgainstTheComputerLeavesTheRecordTrue) {
  assist = true;
  leave_title_screen();
  answer_first_game_questions();
  key_when("White to the computer", move_prompt_shown, Key(key::kF3));
  move("645355");
  await_the_computers_reply("the computer replied");
  move("U");  // Black's move and White's reply
  move("645455");
  await_the_computers_reply("the computer replied again");
  quit_at_move();
  ASSERT_EQ(run_with(recording()), 0);
  EXPECT_NE(file(kRecord).value_or("").find(" takeback 0 {clock "), std::string::npos);
  expect_replay_gives_the_saved_game(2);
}

TEST_F(GameRecordTest, ResumedGameContinuesItsRecordToTheResult) {
  play_three_moves_and_quit();
  // The next run resumes the saved game and plays it to Black's goal.
  leave_title_screen();
  answer_resumed_game_questions('1');
  for (int i = 3; i < 5; ++i) move(flipped(kBlackScoresIn3Rounds[i]));
  next_game_then_leave();
  EXPECT_EQ(run_with(recording()), 0);

  const RecordContents contents = record();
  EXPECT_EQ(contents.skipped_lines, 0);
  ASSERT_EQ(contents.games.size(), 1u) << *file(kRecord);
  const RecordedGame& game = contents.games[0];
  ASSERT_EQ(game.parts.size(), 2u);
  EXPECT_EQ(game.parts[1].tags.at("Resumed"), "yes");
  EXPECT_EQ(game.move_count(), 5);
  EXPECT_EQ(game.parts[1].moves.front().move_no, 4);
  ASSERT_TRUE(game.winner.has_value());
  EXPECT_EQ(*game.winner, side_number(Side::Black));
  EXPECT_EQ(game.result_text.rfind("BLACK WINS GAME NUMBER 1 IN 3 ROUNDS", 0), 0u);
  ReplayBoard board;
  std::string problem;
  ASSERT_TRUE(replay_game(game, 5, board, problem)) << problem;
  Side winner = Side::White;
  EXPECT_TRUE(board.over(winner));
  EXPECT_EQ(winner, Side::Black);
}

// The same scripted game against the computer with and without a record: the screens, the
// tones and the state files are the same, so the record changes nothing of the game.
TEST(GameRecordScreens, RecordingLeavesTheGameAsItIs) {
  struct Run {
    std::vector<std::string> screen;
    std::vector<double> tones;
    std::map<std::string, std::string> files;
    std::string record;
  };
  auto play = [](bool record) {
    struct Session : GameRecordTest {
      void TestBody() override {}
      // White's goalie steps to and fro until the computer's Black has won.
      void goalie_until_the_end(bool left) {
        platform.when(
            "White's goalie or the result",
            [](const TextScreen& s) {
              return move_prompt_shown(s) || row_has(s, 21, "PRESS ANY KEY FOR NEXT GAME");
            },
            [this, left](const TextScreen& s) {
              if (row_has(s, 21, "PRESS ANY KEY FOR NEXT GAME")) {
                platform.push_key(Key(' '));
                quit_when("quit at the next board size", [](const TextScreen& t) {
                  return cursor_after(t, "NO. OF BOARD COLS (5,6,7,8)? ");
                });
                return;
              }
              platform.push_keys(left ? "1413" : "1314");
              goalie_until_the_end(!left);
            });
      }
    } t;
    t.leave_title_screen();
    t.answer_first_game_questions('6', true, '1');
    t.key_when("Black to the computer", GameRecordTest::move_prompt_shown, key::function(4));
    t.goalie_until_the_end(true);
    StartupOptions options = parse_command_tail("");
    if (record) options.record_file = kRecord;
    EXPECT_EQ(t.run_with(options), 0);
    Run run{screen_rows(t.final_screen), t.platform.tone_frequencies(),
            t.platform.fake_files().all(), ""};
    if (const auto it = run.files.find(kRecord); it != run.files.end()) {
      run.record = it->second;
      run.files.erase(it);
    }
    return run;
  };
  const Run plain = play(false);
  const Run recorded = play(true);
  EXPECT_EQ(recorded.screen, plain.screen);
  EXPECT_EQ(recorded.tones, plain.tones);
  EXPECT_EQ(recorded.files, plain.files);
  EXPECT_TRUE(plain.record.empty());
  const RecordContents contents = read_record(recorded.record);
  EXPECT_EQ(contents.skipped_lines, 0);
  ASSERT_EQ(contents.games.size(), 1u) << recorded.record;
  EXPECT_EQ(contents.games[0].winner, side_number(Side::Black));
  // Black was handed to the computer at its first move: the record says so before that move.
  EXPECT_EQ(contents.games[0].tag("Black"), "computer level 1");
  EXPECT_NE(recorded.record.find("1.1 [Black \"keyboard\"]\n"), std::string::npos);
  EXPECT_NE(recorded.record.find("1.1 [Black \"computer level 1\"]\n1.1 1. B "), std::string::npos)
      << recorded.record;
}

TEST_F(GameRecordTest, NoRecordAskedForWritesNoRecord) {
  leave_title_screen();
  answer_first_game_questions();
  move(kBlackScoresIn3Rounds[0]);
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(file(kRecord).has_value());
  for (const auto& [name, content] : platform.fake_files().all())
    EXPECT_TRUE(name == kSavedGameFileName || name == kScoreFileName || name == kSettingsFileName)
        << name;
}

TEST_F(GameRecordTest, RecordThatCannotBeWrittenIsToldAndThePlayGoesOn) {
  platform.fake_files().set_fault(kRecord, FileFault::kNotWritable);
  type_when(
      "title",
      [](const TextScreen& s) {
        return screen_has(s, "THE GAME RECORD FILE CANNOT BE WRITTEN: NO GAME WILL BE RECORDED.") &&
               screen_has(s, "PRESS SPACE BAR TO BEGIN-");
      },
      " ");
  answer_first_game_questions();
  move(kBlackScoresIn3Rounds[0]);
  quit_at_move();
  EXPECT_EQ(run_with(recording()), 0);
  EXPECT_FALSE(file(kRecord).has_value());
  EXPECT_TRUE(file(kSavedGameFileName).has_value());
}

}  // namespace
}  // namespace gp::test
