// The game record file read back: whole games, lines of two copies mixed, a line torn by a
// crash, the notation in both orientations, a resumed part without its earlier run, and the
// moves that takebacks withdrew.
#include "rules/record_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "rules/move_squares.h"
#include "rules/record_lines.h"
#include "rules/saved_game.h"

namespace gp::test {
namespace {

// The record lines of a game from the kick-off, three seconds a move, with a result line when
// a winner is given.
std::vector<std::string> recorded(const std::string& id, const std::vector<Move>& moves,
                                  bool white_at_bottom, int winner = -1) {
  std::vector<std::string> lines = record_lines(id, moves, white_at_bottom, 3);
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

// A game recorded as the game records it, takebacks and resumed runs included, with the moves
// that stand and the clock that only goes on.
class Recording {
 public:
  explicit Recording(const std::string& id) {
    id_ = id;
    text += record_header(id_, RecordPlayers{}, board_->setup, board_->record);
  }
  void play(const Move& m) {
    const Side side = board_->record.side_to_move;
    const int move_no = board_->record.move_no;
    EXPECT_TRUE(board_->play(m)) << move_no;
    board_->record.game_seconds = clock += 3;
    standing.push_back(m);
    text += record_move_line(id_, board_->orientation(false), move_no, side, m, board_->record);
  }
  void take_back(int moves) {
    standing.resize(static_cast<std::size_t>(moves));
    board_ = played(standing);
    board_->record.game_seconds = clock += 1;
    text += record_takeback_line(id_, moves, board_->record);
  }
  // The run saves and leaves; the next one resumes the game as it stands, with a header of its own.
  void resume(const std::string& id) {
    text += record_saved_line(id_, board_->record);
    id_ = id;
    RecordPlayers players;
    players.resumed = true;
    text += record_header(id_, players, board_->setup, board_->record);
  }
  // The game of the standing moves from the kick-off, as a fresh replay board plays it.
  static std::unique_ptr<ReplayBoard> played(const std::vector<Move>& moves) {
    auto board = std::make_unique<ReplayBoard>();
    board->setup.board_rows = 8;
    board->setup.board_cols = 5;
    board->start_new_game();
    for (const Move& m : moves) EXPECT_TRUE(board->play(m));
    return board;
  }

  std::string text;
  std::vector<Move> standing;
  double clock = 0;

 private:
  std::string id_;
  std::unique_ptr<ReplayBoard> board_ = played({});
};

const Move kWhiteGoalieRight = squares(1, 3, 1, 5);
const Move kWhiteGoalieBack = squares(1, 1, 1, 3);

struct TakebackCase {
  const char* name;
  std::function<void(Recording&)> play;
  std::string torn_tail;  // appended after the lines, as a crash leaves them
  std::size_t parts;
  int skipped;
};

void PrintTo(const TakebackCase& c, std::ostream* out) { *out << c.name; }

class RecordTakebackTest : public ::testing::TestWithParam<TakebackCase> {};

// The moves taken back are gone from the game: it replays to every standing position, and its
// last is the game as it was played on, with the clock as it went on.
TEST_P(RecordTakebackTest, TheGameHoldsOnlyTheMovesThatStand) {
  const TakebackCase& c = GetParam();
  Recording r("a.1");
  c.play(r);
  const RecordContents contents = read_record(r.text + c.torn_tail);
  EXPECT_EQ(contents.skipped_lines, c.skipped);
  ASSERT_EQ(contents.games.size(), 1u) << r.text;
  const RecordedGame& game = contents.games[0];
  EXPECT_EQ(game.parts.size(), c.parts);
  ASSERT_EQ(game.move_count(), static_cast<int>(r.standing.size())) << r.text;
  for (int k = 0; k <= game.move_count(); ++k) {
    ReplayBoard board;
    std::string problem;
    ASSERT_TRUE(replay_game(game, k, board, problem)) << k << ": " << problem << "\n" << r.text;
    const auto truth = Recording::played(
        std::vector<Move>(r.standing.begin(), r.standing.begin() + static_cast<std::ptrdiff_t>(k)));
    EXPECT_EQ(board.record.game_board.cell, truth->record.game_board.cell) << k;
    EXPECT_EQ(board.record.move_no, truth->record.move_no) << k;
    EXPECT_EQ(board.record.side_to_move, truth->record.side_to_move) << k;
  }
  ReplayBoard last;
  std::string problem;
  ASSERT_TRUE(replay_game(game, game.move_count(), last, problem));
  EXPECT_EQ(last.record.game_seconds, r.clock);
}

INSTANTIATE_TEST_SUITE_P(
    Takebacks, RecordTakebackTest,
    ::testing::Values(TakebackCase{"ToTheStart",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                     r.take_back(0);
                                   },
                                   "", 1, 0},
                      TakebackCase{"ToTheStartThenPlayedOn",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                     r.take_back(0);
                                     r.play(kOpening[0]);
                                     r.play(kWhiteGoalieRight);
                                   },
                                   "", 1, 0},
                      TakebackCase{"OneMoveTwiceThenAnother",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                     r.take_back(2);
                                     r.take_back(1);
                                     r.play(kWhiteGoalieRight);
                                   },
                                   "", 1, 0},
                      TakebackCase{"InAResumedPartToItsStart",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                     r.resume("b.1");
                                     r.play(squares(1, 1, 1, 2));
                                     r.take_back(3);
                                     r.play(kWhiteGoalieBack);
                                   },
                                   "", 2, 0},
                      TakebackCase{"AcrossAResumedPart",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                     r.resume("b.1");
                                     r.play(squares(1, 1, 1, 2));
                                     r.take_back(1);
                                     r.play(kWhiteGoalieRight);
                                     r.take_back(1);
                                     r.play(kWhiteGoalieRight);
                                   },
                                   "", 2, 0},
                      TakebackCase{"AcrossTwoResumedParts",
                                   [](Recording& r) {
                                     r.play(kOpening[0]);
                                     r.resume("b.1");
                                     r.play(kOpening[1]);
                                     r.resume("c.1");
                                     r.play(kOpening[2]);
                                     r.take_back(0);
                                     r.play(kOpening[0]);
                                   },
                                   "", 2, 0},
                      TakebackCase{"TornByACrash",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                   },
                                   "a.1 takeback 1 {clock 10 5 4 dr", 1, 1},
                      TakebackCase{
                          "TornThenClosedByTheNextAppend",
                          [](Recording& r) {
                            for (const Move& m : kOpening) r.play(m);
                          },
                          "a.1 takeback 1 {clock 10a.1 saved {clock 9 0 0 draw 0 0 0 0 0}\n", 1, 1},
                      TakebackCase{"OfMoreMovesThanWerePlayed",
                                   [](Recording& r) {
                                     for (const Move& m : kOpening) r.play(m);
                                   },
                                   "a.1 takeback 4 {clock 9 0 0 draw 0 0 0 0 0}\n", 1, 1}),
    [](const ::testing::TestParamInfo<TakebackCase>& info) {
      return std::string(info.param.name);
    });

// A takeback to before the start of a part that continues no earlier game has nowhere to go
// back to: that part is left out, and nothing else.
TEST(RecordFile, TakebackBeforeAPartThatContinuesNothingLeavesThatPartOut) {
  Recording r("a.1");
  for (const Move& m : kOpening) r.play(m);
  r.resume("b.1");
  r.take_back(1);
  const std::string resumed = r.text.substr(r.text.find("b.1 [Game"));
  const RecordContents contents = read_record(resumed);
  EXPECT_TRUE(contents.games.empty());
  EXPECT_EQ(contents.skipped_lines, 1);
}

}  // namespace
}  // namespace gp::test
