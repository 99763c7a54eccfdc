// The analysis tool's commands on game records and saved games, run in-process: replay, review
// of a short recorded game, hint, and a match of level 1 against level 3.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/move_squares.h"
#include "rules/record_file.h"
#include "rules/record_lines.h"
#include "rules/saved_game.h"
#include "temp_path.h"
#include "tools/analyse_run.h"

namespace gp::test {
namespace {

// The path depends on the stem and the running test, so two files in one test need different stems
// or the second replaces the first.
std::string temp_file(const std::string& stem, const std::string& text) {
  const std::string path = unique_temp_path(stem);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A short hockey game on 8 x 5 drawn with White at the bottom: Black shoots the puck out to
// the right edge, walks an attacker beside it and scores down column 5 while White's goalie
// shuffles.
std::string short_game_record() {
  // The squares are board squares, with row 1 as White's home row, whatever way round the record
  // draws them. Black makes moves 1, 3 and 5; the last sends the puck to row 1, column 5.
  std::string text;
  for (const std::string& line :
       record_lines("t.1",
                    {squares(6, 4, 5, 3, 5, 5), squares(1, 3, 1, 1), squares(5, 3, 5, 4),
                     squares(1, 1, 1, 2), squares(5, 4, 5, 5, 1, 5)},
                    true)) {
    text += line;
  }
  return text + record_result_line("t.1", side_number(Side::Black),
                                   "BLACK WINS GAME NUMBER 1 IN 3 ROUNDS");
}

// Move 0 is the position before the first move and 5 the one after the last, so a record of five
// moves has six positions to ask for.
TEST(RecordCommands, ReplayWritesTheSavedGameOfAnyRecordedPosition) {
  const std::string record = temp_file("record_replay", short_game_record());
  const ToolRun start = analyse({"replay", record, "--move", "0"});
  ASSERT_EQ(start.status, 0) << start.err;
  GameSetup setup;
  GameRecord game;
  // Reading the output back with the game's own reader shows that it is a whole saved game, and
  // fills setup and game for the checks below.
  ASSERT_TRUE(read_saved_game(start.out, setup, game));
  EXPECT_EQ(game.move_no, 1);
  EXPECT_EQ(game.side_to_move, Side::Black);
  // A round is one move by each side, so after two moves the third is due, in round 2, and it is
  // Black's again.
  const ToolRun text = analyse({"replay", record, "--move", "2", "--text"});
  EXPECT_EQ(text.out.rfind("game 1 after move 2 of 5: BLACK to move, move 3, round 2\n", 0), 0u)
      << text.out;
  const ToolRun beyond = analyse({"replay", record, "--move", "6"});
  EXPECT_EQ(beyond.status, kUsageError);
  EXPECT_TRUE(beyond.out.empty());
  EXPECT_NE(beyond.err.find("--move needs a whole number from 0 to 5"), std::string::npos);
  EXPECT_EQ(analyse({"replay", record, "--game", "2"}).status, kUsageError);
  EXPECT_EQ(analyse({"replay", temp_file("record_empty", "")}).status, kUsageError);
  EXPECT_EQ(analyse({"replay", record, "--bogus"}).status, kUsageError);
}

// Values are given from the view of the side that moved, and the loss is the value before less the
// value after: 3 - (-32767) = 32770 for the goalie's step.
TEST(RecordCommands, ReviewMeasuresEveryMoveAndFlagsTheTurningPoints) {
  const std::string record = temp_file("record_review", short_game_record());
  const ToolRun json = analyse({"review", record, "--level", "2"});
  ASSERT_EQ(json.status, 0) << json.err;
  // With White at the bottom the shown row is 9 less the board row and the column stays: board 6,4
  // to 5,3 with the puck to 5,5 is shown as 3,4->4,3 [4,5], and the typed form is the same six
  // digits run together.
  EXPECT_EQ(json.out.rfind("{\"game\": 1, \"level\": 2, \"white_at_bottom\": true, "
                           "\"result\": \"0-1\", \"moves\": [{\"move_no\": 1, \"side\": 2, "
                           "\"played\": {\"board\": [6,4,5,3,5,5], \"shown\": \"3,4->4,3 [4,5]\", "
                           "\"typed\": \"344345\"}, \"best\": {",
                           0),
            0u)
      << json.out;
  // The goal itself: won for Black after it.
  EXPECT_NE(json.out.find("\"played\": {\"board\": [5,4,5,5,1,5], \"shown\": \"4,4->4,5 [8,5]\", "
                          "\"typed\": \"444585\"}"),
            std::string::npos);
  EXPECT_NE(json.out.find("\"value_after\": 32767, \"lost\": 0"), std::string::npos);
  // White's goalie shuffle that lets the goal through lost the game; a small loss is no
  // turning point.
  EXPECT_NE(json.out.find("\"value_before\": 3, \"value_after\": -32767, \"lost\": 32770, "
                          "\"turning_point\": true}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"lost\": 18, \"turning_point\": false}"), std::string::npos)
      << json.out;
  // Move 1 is Black's opening shot and move 4 the goalie's step; the goal itself, move 5, loses
  // nothing and is not listed.
  EXPECT_NE(json.out.find("\"turning_points\": [1, 4]}"), std::string::npos);
  // The value after a move is searched in the same tree as the value before it, one ply
  // shallower, so a move is never worth more than the best and the best loses nothing.
  for (std::size_t at = json.out.find("\"value_before\": "); at != std::string::npos;
       at = json.out.find("\"value_before\": ", at + 1)) {
    int before = 0, after = 0;
    // Both numbers must be read before they are compared, or the zeros they start with would pass
    // the check below.
    ASSERT_EQ(std::sscanf(json.out.c_str() + at, "\"value_before\": %d, \"value_after\": %d",
                          &before, &after),
              2);
    EXPECT_LE(after, before) << json.out.substr(at, 60);
  }

  const ToolRun text = analyse({"review", record, "--level", "2", "--text"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The exclamation mark flags a turning point. White's home row is row 8 as shown and row 1 on
  // the board, and the line gives both.
  EXPECT_NE(text.out.find("\n! 4. W 8,1->8,2 (board 1,1->1,2)  value "), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("result: 0-1 BLACK WINS GAME NUMBER 1 IN 3 ROUNDS\n"), std::string::npos);
  EXPECT_EQ(analyse({"review", record}).status, kUsageError);
  EXPECT_EQ(analyse({"review", record, "--level", "10"}).status, kUsageError);
}

TEST(RecordCommands, HintGivesALegalMoveInBothOrientations) {
  ReplayBoard board;
  board.setup.board_rows = 8;
  board.setup.board_cols = 5;
  // The size is set first, so that the new game is laid out on 8 x 5.
  board.start_new_game();
  const std::string saved = temp_file("record_hint", write_saved_game(board.setup, board.record));
  const ToolRun hint = analyse({"hint", saved, "2"});
  ASSERT_EQ(hint.status, 0) << hint.err;
  const std::size_t at = hint.out.find("\"move\": [");
  ASSERT_NE(at, std::string::npos) << hint.out;
  int fr = 0, fc = 0, tr = 0, tc = 0, pr = 0, pc = 0;
  // A null move would convert no numbers, so asking for all six also proves that the hint holds a
  // move.
  ASSERT_EQ(std::sscanf(hint.out.c_str() + at, "\"move\": [%d,%d,%d,%d,%d,%d]", &fr, &fc, &tr, &tc,
                        &pr, &pc),
            6);
  const Move m = squares(fr, fc, tr, tc, pr, pc);
  // Black opens the game, so the move is judged as Black's on the starting board.
  EXPECT_TRUE(board.rules.board_rules(1).is_legal_move(Side::Black, m));
  // The expected text is made from the move just read, so the test does not depend on which move
  // the search prefers. The flag is false for White at the top and true, below, for White at the
  // bottom.
  EXPECT_NE(hint.out.find("\"white_at_top\": {\"shown\": \"" + move_notation({8, 5, false}, m) +
                          "\", \"typed\": \"" + typed_move({8, 5, false}, m) + "\"}"),
            std::string::npos)
      << hint.out;
  EXPECT_NE(hint.out.find("\"typed\": \"" + typed_move({8, 5, true}, m) + "\"}}"),
            std::string::npos);
  EXPECT_EQ(analyse({"hint", saved, "0"}).status, kUsageError);

  // After Black's goal there is nothing to hint at: the game is over.
  const std::string record = temp_file("record_hint_end", short_game_record());
  // Without --move, replay gives the position after the last move, which here is the one with the
  // goal scored.
  const std::string end = temp_file("record_hint_end_saved", analyse({"replay", record}).out);
  EXPECT_EQ(analyse({"hint", end, "2"}).out,
            "{\"level\": 2, \"side\": 1, \"over\": true, \"winner\": 2, \"move\": null}\n");
  EXPECT_EQ(analyse({"hint", end, "2", "--text"}).out, "the game is over: BLACK has won\n");
}

TEST(RecordCommands, MatchOfLevelOneAgainstThreeCountsAndRecordsItsGames) {
  const std::string record = unique_temp_path("record_match") + ".rec";
  // The match appends to its record, so a leftover file would spoil the count of games below.
  std::remove(record.c_str());
  const std::vector<std::string> args = {"match",    "--white", "1",           "--black", "3",
                                         "--games",  "4",       "--alternate", "--cols",  "6",
                                         "--rounds", "40",      "--record",    record};
  const ToolRun json = analyse(args);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.rfind("{\"games\": [{\"white_level\": 1, \"black_level\": 3, ", 0), 0u)
      << json.out;
  EXPECT_NE(json.out.find("{\"white_level\": 3, \"black_level\": 1, "), std::string::npos);
  // This is a second full run with the same words; it also adds its four games to the record,
  // which makes eight.
  EXPECT_EQ(analyse(args).out, json.out) << "the same seed plays the same games";
  const std::vector<std::string> short_match = {"match",  "--white", "1",       "--black", "2",
                                                "--cols", "6",       "--games", "2"};
  // The seed may stand before the command or after its other words, and must have the same effect
  // in both places.
  std::vector<std::string> seed_before = short_match;
  seed_before.insert(seed_before.begin(), {"--seed", "5"});
  std::vector<std::string> seed_after = short_match;
  seed_after.insert(seed_after.end(), {"--seed", "5"});
  EXPECT_EQ(analyse(seed_before).out, analyse(seed_after).out);

  std::ifstream in(record, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const RecordContents contents = read_record(text.str());
  EXPECT_EQ(contents.skipped_lines, 0);
  ASSERT_EQ(contents.games.size(), 8u) << "both runs appended";
  for (const RecordedGame& game : contents.games) {
    ASSERT_TRUE(game.winner.has_value());
    ReplayBoard board;
    std::string problem;
    // Every recorded move is played again from the start, so an illegal or garbled one is reported
    // in the problem text.
    EXPECT_TRUE(replay_game(game, game.move_count(), board, problem)) << problem;
    Side winner = Side::White;
    // A match game can also stop at its limit of rounds, with nothing decided on the board; the
    // winner is compared only where the board itself has one.
    if (board.over(winner)) {
      EXPECT_EQ(side_number(winner), *game.winner);
    }
  }
  const ToolRun table = analyse({"match", "--white", "1", "--black", "3", "--games", "2",
                                 "--alternate", "--cols", "6", "--rounds", "40", "--text"});
  EXPECT_NE(table.out.find("level  wins  losses  draws\n    1 "), std::string::npos) << table.out;
  // One side's level is missing here, and the next call names an unknown mode; both are refused as
  // wrong usage.
  EXPECT_EQ(analyse({"match", "--white", "1"}).status, kUsageError);
  EXPECT_EQ(analyse({"match", "--white", "1", "--black", "2", "--mode", "golf"}).status,
            kUsageError);
}

}  // namespace
}  // namespace gp::test
