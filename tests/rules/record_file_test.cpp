// The game record file read back: whole games, lines of two copies mixed, a line torn by a
// crash, the notation in both orientations and a resumed part without its earlier run.
#include "rules/record_file.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/move_squares.h"
#include "rules/saved_game.h"

namespace gp {
namespace {

// The record lines of a game on 8 x 5 from the kick-off, the moves played as the match loop
// plays them; each entry of the result is one append.
std::vector<std::string> recorded(const std::string& id, const std::vector<Move>& moves,
                                  bool white_at_bottom, int winner = -1) {
  ReplayBoard board;
  board.setup.board_rows = 8;
  board.setup.board_cols = 5;
  board.start_new_game();
  RecordPlayers players;
  players.white_home_at_bottom = white_at_bottom;
  std::vector<std::string> lines{record_header(id, players, board.setup, board.record)};
  for (const Move& m : moves) {
    const Side side = board.record.side_to_move;
    const int move_no = board.record.move_no;
    EXPECT_TRUE(board.play(m));
    board.record.game_seconds += 3;
    lines.push_back(
        record_move_line(id, board.orientation(white_at_bottom), move_no, side, m, board.record));
  }
  if (winner >= 0) lines.push_back(record_result_line(id, winner, "SOME RESULT"));
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l;
  return text;
}

const std::vector<Move> kOpening = {squares(6, 4, 5, 3, 5, 5), squares(1, 3, 1, 1),
                                    squares(5, 3, 5, 4)};

TEST(MoveNotation, ReadsBackWhatItWritesInBothOrientations) {
  for (bool bottom : {false, true}) {
    const BoardOrientation board{8, 6, bottom};
    for (const Move& m : {squares(6, 4, 5, 3, 5, 5), squares(1, 3, 1, 1), squares(8, 6, 7, 6)}) {
      const auto back = parse_move_notation(board, move_notation(board, m));
      ASSERT_TRUE(back.has_value()) << move_notation(board, m);
      EXPECT_TRUE(same_squares(*back, m));
    }
  }
  EXPECT_EQ(move_notation({8, 5, true}, squares(6, 4, 5, 3, 5, 5)), "3,4->4,3 [4,5]");
  EXPECT_EQ(typed_move({8, 5, true}, squares(6, 4, 5, 3, 5, 5)), "344345");
  for (const char* bad : {"", "3,4", "3,4->", "3,4->4,9", "0,1->1,1", "3,4->4,3 [4,5", "3,4->4,3x",
                          "3,4->4,3 [4,5]]", "a,4->4,3"})
    EXPECT_FALSE(parse_move_notation({8, 5, false}, bad).has_value()) << bad;
}

TEST(RecordFile, ReadsTheGamesOfTwoCopiesWrittenAtTheSameTime) {
  const auto a = recorded("a.1", kOpening, true, side_number(Side::Black));
  const auto b = recorded("b.1", {kOpening[0]}, false);
  // The appends of both copies as they came, each whole.
  const std::string text = a[0] + b[0] + a[1] + b[1] + a[2] + a[3] + a[4];
  const RecordContents contents = read_record(text);
  EXPECT_EQ(contents.skipped_lines, 0);
  ASSERT_EQ(contents.games.size(), 2u);
  EXPECT_EQ(contents.games[0].move_count(), 3);
  EXPECT_EQ(contents.games[0].winner, side_number(Side::Black));
  EXPECT_EQ(contents.games[0].result_text, "SOME RESULT");
  EXPECT_EQ(contents.games[1].move_count(), 1);
  EXPECT_FALSE(contents.games[1].winner.has_value());
  EXPECT_TRUE(same_squares(contents.games[0].parts[0].moves[0].move, kOpening[0]));
  EXPECT_EQ(contents.games[0].parts[0].moves[0].notation, "3,4->4,3 [4,5]");
  EXPECT_EQ(contents.games[1].parts[0].moves[0].notation, "6,4->5,3 [5,5]");
}

TEST(RecordFile, TornOrDamagedLinesAreSkippedAndTheRestIsKept) {
  const std::string whole = joined(recorded("a.1", kOpening, false));
  const std::string last_move = whole.substr(whole.rfind("a.1 3."));
  // Cut anywhere inside the last move line, its line end included: the two moves before it stay.
  for (std::size_t cut = 1; cut < last_move.size(); ++cut) {
    const std::string torn = whole.substr(0, whole.size() - last_move.size() + cut);
    const RecordContents contents = read_record(torn);
    ASSERT_EQ(contents.games.size(), 1u);
    EXPECT_EQ(contents.games[0].move_count(), 2) << torn;
  }
  // A torn line closed by the next append's line end, and lines that are not the record's.
  const std::string torn = whole.substr(0, whole.size() - 12) + "\n";
  // Between moves only a player may change, not the set-up.
  const RecordContents contents = read_record(torn +
                                              "a.1 9. B 1,1->1,2\nnonsense\n\x01 x\na.1 [Mode "
                                              "\"soccer\"]\na.1 [White \"computer level 4\"]\n");
  ASSERT_EQ(contents.games.size(), 1u);
  EXPECT_EQ(contents.games[0].move_count(), 2);
  EXPECT_EQ(contents.games[0].tag("Mode"), "hockey");
  EXPECT_EQ(contents.games[0].tag("White"), "computer level 4");
  EXPECT_EQ(contents.skipped_lines, 5);
}

TEST(RecordFile, ReplayGivesEveryPositionOfTheGame) {
  const RecordContents contents = read_record(joined(recorded("a.1", kOpening, true)));
  ASSERT_EQ(contents.games.size(), 1u);
  for (int k = 0; k <= 3; ++k) {
    ReplayBoard board;
    std::string problem;
    ASSERT_TRUE(replay_game(contents.games[0], k, board, problem)) << problem;
    EXPECT_EQ(board.record.move_no, k + 1);
    EXPECT_EQ(board.record.side_to_move, k % 2 == 0 ? Side::Black : Side::White);
    EXPECT_EQ(board.record.game_seconds, 3.0 * k);
    // What replay gives reads back as a sound saved game.
    GameSetup setup;
    GameRecord game;
    EXPECT_TRUE(read_saved_game(write_saved_game(board.setup, board.record), setup, game));
  }
  ReplayBoard board;
  std::string problem;
  EXPECT_FALSE(replay_game(contents.games[0], 4, board, problem));
  EXPECT_FALSE(problem.empty());
}

TEST(RecordFile, ResumedPartWithoutItsEarlierRunIsAGameOfItsOwn) {
  // The first run's part was never recorded: the resumed part starts from its own state.
  const auto first = recorded("a.1", kOpening, false);
  ReplayBoard board;
  std::string problem;
  ASSERT_TRUE(replay_game(read_record(joined(first)).games[0], 3, board, problem));
  RecordPlayers players;
  players.resumed = true;
  board.record.game_seconds += 1;  // the clock ran on before the resumed game's first turn
  const std::string resumed = record_header("b.1", players, board.setup, board.record);
  const RecordContents alone = read_record(resumed);
  ASSERT_EQ(alone.games.size(), 1u);
  EXPECT_EQ(alone.games[0].move_count(), 0);
  // Recorded after the first run, it joins that game instead.
  const RecordContents joined_up = read_record(joined(first) + resumed);
  ASSERT_EQ(joined_up.games.size(), 1u);
  EXPECT_EQ(joined_up.games[0].parts.size(), 2u);
}

// White's second move replaced by one that cannot be played there: the replay plays up to it
// and stops at it with its reason. The move that names a puck square without being a shot was
// found by fuzzing: it passed the legality test, and playing it left a second puck on the
// board, so the replayed position was no sound saved game.
TEST(RecordFile, MoveThatCannotBePlayedStopsTheReplayWithItsReason) {
  for (const char* move : {"1,3->5,5", "1,3->1,1 [4,3]"}) {
    auto lines = recorded("a.1", kOpening, false);
    lines[2] = std::string("a.1 2. W ") + move + " {clock 0 0 0 draw 0 0 0 0 0}\n";
    const RecordContents contents = read_record(joined(lines));
    ASSERT_EQ(contents.games.size(), 1u);
    ReplayBoard board;
    std::string problem;
    EXPECT_TRUE(replay_game(contents.games[0], 1, board, problem));
    EXPECT_FALSE(replay_game(contents.games[0], 2, board, problem)) << move;
    EXPECT_NE(problem.find("recorded move 2 (" + std::string(move) + ") cannot be played"),
              std::string::npos)
        << problem;
  }
}

}  // namespace
}  // namespace gp
