// The unfinished game as text: the exact layout, reading it back, and damaged files.
#include "rules/saved_game.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rules/number_text.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

// Checks that an unfinished game survives being written as text and read back, and how the reader
// treats altered text. Most tests start from SavedGameFixture, write it with write_saved_game,
// change single values through with_value and read the result into a fresh RulesRecords. Altered
// values fall into two groups: some are mended or clamped and the game still loads, others make
// read_saved_game return false and leave the records as they were. The helpers split text at CR LF
// and then at white space, so a value is addressed by its line and its word.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// Splits on runs of white space, so the padding between columns vanishes and only the values and
// their number are compared.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A game in progress on 6 columns with some history, clocks and a pending draw.
struct SavedGameFixture : RulesFixture {
  // "DA" gives White 2 attackers and 3 defenders and Black 3 and 2, so the two sides' counts
  // differ and a swap of sides would show in the text. The clocks, counters and draw values are
  // likewise mostly distinct, and the layout test repeats them literally: change one here and its
  // expected line must change too.
  SavedGameFixture() {
    state.setup.backward_shots_ok = true;
    set_kickoff(6, "DA");
    state.game.game_seconds = 754.5;
    state.game.side_seconds = {300, 454.5};
    state.game.side_to_move = Side::White;
    state.game.round_side = Side::Black;
    state.game.move_no = 12;
    state.game.round_no = 6;
    state.game.side_status = {-1234, 1500};
    state.game.draw_pending = true;
    state.game.draw_side = 1;
    state.game.draw_round = 16;
    state.game.draw_saved_count = {6, 6};
    EXPECT_TRUE(game.is_legal(Move{1, 3, 3, 4, 3, 0, 0}));
    game.commit_move(ChosenMove{Move{1, 3, 3, 4, 3, 0, 0}, 0});
    state.game.side_to_move = Side::Black;
    EXPECT_TRUE(game.is_legal(Move{1, 6, 3, 5, 3, 0, 0}));
    game.commit_move(ChosenMove{Move{1, 6, 3, 5, 3, 0, 0}, 0});
    state.game.side_to_move = Side::White;
  }
};

TEST(WriteSavedGame, LayoutLineByLine) {
  SavedGameFixture f;
  const auto lines = lines_of(write_saved_game(f.state.setup, f.state.game));
  // The 26 lines are 4 of settings, clocks and counters, 9 of board (header row 0, then rows 1 to
  // 8), 1 for the history index, 10 history slots, 1 of side status and 1 of draw values. This
  // must stop the test on a mismatch, because the checks below index up to lines[25].
  ASSERT_EQ(lines.size(), 26u);
  // Values on these lines start 14 characters apart. A one-digit number takes 3, a sign or space,
  // the digit and a space, which leaves 11 to fill; " 12 " takes 4 and leaves 10.
  const std::string gap(11, ' ');
  EXPECT_EQ(lines[0], " 1 " + gap + "-1 " + gap + " 2 " + gap + " 3 " + gap + " 3 " + gap + " 2 ");
  EXPECT_EQ(lines[1], " 754.5 " + std::string(7, ' ') + " 300 " + std::string(9, ' ') + " 454.5 ");
  EXPECT_EQ(lines[2], " 1 " + gap + " 2 ");
  EXPECT_EQ(lines[3], " 8 " + gap + " 6 " + gap + " 12 " + std::string(10, ' ') + " 6 ");
  // Row 0 of the board is a header: words 1 and 2 are the White and Black piece counts, words 3
  // and 4 the puck's row and column, here 5 and 4.
  EXPECT_EQ(lines[4], " 0  6  6  5  4  0  0  0  0 ");
  EXPECT_EQ(words_of(lines[5]).size(), 9u);
  EXPECT_EQ(lines[13], " 2 ");
  for (int k = 14; k < 24; ++k) EXPECT_EQ(words_of(lines[k]).size(), 9u * 7u) << k;
  EXPECT_EQ(lines[24], "-1234  1500 ");
  EXPECT_EQ(lines[25],
            "-1 " + gap + " 1 " + gap + " 16 " + std::string(10, ' ') + " 6 " + gap + " 6 ");
}

TEST(ReadSavedGame, GivesBackTheGame) {
  SavedGameFixture f;
  const std::string text = write_saved_game(f.state.setup, f.state.game);
  RulesRecords resumed;
  ASSERT_TRUE(read_saved_game(text, resumed.setup, resumed.game));
  // Writing the resumed game again compares all the saved values at once. The checks after it also
  // look at the records directly, including the start square, which the text does not hold.
  EXPECT_EQ(write_saved_game(resumed.setup, resumed.game), text);
  EXPECT_EQ(resumed.game.game_board, f.state.game.game_board);
  EXPECT_EQ(resumed.game.position_history.index, 2);
  EXPECT_EQ(resumed.game.position_history.slot[2], f.state.game.position_history.slot[2]);
  EXPECT_EQ(resumed.setup.start_row, 5);
  EXPECT_EQ(resumed.setup.start_col, 4) << "the puck's start square follows from the size";
  EXPECT_EQ(resumed.setup.attacker_count, f.state.setup.attacker_count);
  EXPECT_TRUE(resumed.setup.backward_shots_ok);
  EXPECT_TRUE(resumed.game.draw_pending);
  EXPECT_EQ(resumed.game.side_seconds[Side::Black], 454.5);
}

// The text with word `word` (0-based) of line `line` (1-based) replaced.
std::string with_value(const std::string& text, int line, int word, const std::string& value) {
  auto lines = lines_of(text);
  auto words = words_of(lines[line - 1]);
  words.at(word) = value;
  // The changed line is joined again with single spaces, so its column padding is lost while the
  // other lines stay as they were. The result still ends in CR LF, so calls can be nested.
  std::string joined;
  for (const auto& w : words) joined += " " + w;
  lines[line - 1] = joined;
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

TEST(ReadSavedGame, MendsOutOfRangeCountersAndClocks) {
  SavedGameFixture f;
  std::string text = write_saved_game(f.state.setup, f.state.game);
  text = with_value(text, 2, 0, "-5");
  // Neither 7 nor 0 is a side number, and both become White. The clock of -5 becomes 0, and the
  // move and round numbers 0 and -3 become 1.
  text = with_value(text, 3, 0, "7");
  text = with_value(text, 3, 1, "0");
  text = with_value(text, 4, 2, "0");
  text = with_value(text, 4, 3, "-3");
  RulesRecords s;
  ASSERT_TRUE(read_saved_game(text, s.setup, s.game));
  EXPECT_EQ(s.game.game_seconds, 0);
  EXPECT_EQ(s.game.side_to_move, Side::White);
  EXPECT_EQ(s.game.round_side, Side::White);
  EXPECT_EQ(s.game.move_no, 1);
  EXPECT_EQ(s.game.round_no, 1);
}

// Issue: a clock of 1.0000000000000001e29 did not survive a save and load, and the next save
// was wider than its zone. Such a clock is held at the largest the file keeps exactly, and a
// file of an earlier run with the exponent form still loads.
TEST(ReadSavedGame, HugeClocksSurviveASaveLoadSaveCycle) {
  SavedGameFixture f;
  f.state.game.game_seconds = 1.0000000000000001e29;
  f.state.game.side_seconds = {93.93, 962043.8199999999};
  const std::string first = write_saved_game(f.state.setup, f.state.game);
  const std::string line_2 = lines_of(first)[1];
  // The second and third clocks start at 14 and 28 only if the huge first clock fits its 14
  // characters. 962043.8199999999 is written as 962043.82.
  EXPECT_EQ(line_2.find(" 93.93 "), 14u) << line_2;
  EXPECT_EQ(line_2.find(" 962043.82 "), 28u) << line_2;
  RulesRecords once;
  ASSERT_TRUE(read_saved_game(first, once.setup, once.game));
  EXPECT_EQ(once.game.game_seconds, kClockLimit);
  RulesRecords twice;
  ASSERT_TRUE(read_saved_game(write_saved_game(once.setup, once.game), twice.setup, twice.game));
  // Once the clock is clamped, further loads and saves must reproduce the same text, with no drift
  // in the other two clocks.
  EXPECT_EQ(write_saved_game(twice.setup, twice.game), first);

  RulesRecords earlier;
  ASSERT_TRUE(read_saved_game(with_value(first, 2, 0, "1D+29"), earlier.setup, earlier.game));
  EXPECT_EQ(earlier.game.game_seconds, kClockLimit);
}

// 32767 is the largest signed 16-bit value and must load unchanged, while the damaged cases below
// show 40000 being refused.
TEST(ReadSavedGame, CountersAtTheirLimitLoadAsWritten) {
  SavedGameFixture f;
  f.state.game.move_no = 32767;
  f.state.game.round_no = 32767;
  f.state.game.draw_round = 32767;
  RulesRecords s;
  ASSERT_TRUE(read_saved_game(write_saved_game(f.state.setup, f.state.game), s.setup, s.game));
  EXPECT_EQ(s.game.move_no, 32767);
  EXPECT_EQ(s.game.round_no, 32767);
  EXPECT_EQ(s.game.draw_round, 32767);
}

// Lines 6..13 hold board rows 1..8, word w of a line being column w. On the fixture's board row
// 4 holds only White's attacker on column 3.
TEST(ReadSavedGame, DamagedTextChangesNothing) {
  SavedGameFixture f;
  const std::string good = write_saved_game(f.state.setup, f.state.game);
  const std::string eight_white_pieces = with_value(with_value(good, 9, 1, "-1"), 9, 2, "-2");
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut inside the board", good.substr(0, good.find("\r\n", 200))},
      {"cut before the draw values", good.substr(0, good.rfind("\r\n", good.size() - 3))},
      {"not a number", with_value(good, 4, 2, "twelve")},
      {"beyond 16 bits", with_value(good, 4, 2, "40000")},
      {"fraction in an integer", with_value(good, 3, 0, "1.5")},
      {"clock beyond double precision", with_value(good, 2, 1, "1e999")},
      {"nine columns", with_value(good, 4, 1, "9")},
      {"four columns", with_value(good, 4, 1, "4")},
      {"seven rows", with_value(good, 4, 0, "7")},
      {"no rows", with_value(good, 4, 0, "0")},
      {"history position 11", with_value(good, 14, 0, "11")},
      {"history position -1", with_value(good, 14, 0, "-1")},
      {"puck header names an empty square", with_value(good, 5, 3, "3")},
      {"puck header column off the board", with_value(good, 5, 4, "7")},
      {"no puck", with_value(good, 10, 4, "0")},
      {"a second puck", with_value(good, 9, 1, "4")},
      {"a White puck", with_value(good, 9, 1, "-4")},
      {"an unknown square code", with_value(good, 9, 1, "9")},
      {"a White blocked square", with_value(good, 9, 1, "-1000")},
      {"an unknown code on the far column", with_value(good, 9, 6, "5")},
      {"eight pieces of one side", eight_white_pieces},
  };
  for (const Case& c : cases) {
    RulesRecords s;
    // Seven columns and move 33 differ from the file's 6 and 12, so a reader that stored values
    // before finding the damage would change the text compared below.
    s.setup.board_cols = 7;
    s.game.move_no = 33;
    const std::string before = write_saved_game(s.setup, s.game);
    EXPECT_FALSE(read_saved_game(c.text, s.setup, s.game)) << c.what;
    EXPECT_EQ(write_saved_game(s.setup, s.game), before) << c.what;
  }
}

TEST(ReadSavedGame, RecountsThePiecesAndKeepsCellsOutsideThePlayingArea) {
  SavedGameFixture f;
  std::string text = write_saved_game(f.state.setup, f.state.game);
  // The header counts are ignored and taken afresh from the squares in play: White's 6 plus the
  // piece added on row 4 makes 7. The -3 in column 0 must not count, or White would reach 8 and
  // the load would be refused.
  text = with_value(text, 5, 1, "0");   // White's count
  text = with_value(text, 5, 2, "9");   // Black's count
  text = with_value(text, 5, 7, "12");  // a spare header cell
  text = with_value(text, 6, 7, "99");  // column 7 of a 6-column board
  text = with_value(text, 8, 0, "-3");  // column 0
  text = with_value(text, 9, 1, "-1");  // a seventh White piece: as many as a soccer line-up
  RulesRecords s;
  ASSERT_TRUE(read_saved_game(text, s.setup, s.game));
  EXPECT_EQ(s.game.game_board.piece_count(Side::White), 7);
  EXPECT_EQ(s.game.game_board.piece_count(Side::Black), 6);
  EXPECT_EQ(s.game.game_board.cell[0][7], 12);
  EXPECT_EQ(s.game.game_board.cell[1][7], 99);
  EXPECT_EQ(s.game.game_board.cell[3][0], -3);
  EXPECT_EQ(s.game.game_board.cell[4][1], -kAttacker);
}

TEST(ReadSavedGame, AnyNonZeroFlagIsTrue) {
  SavedGameFixture f;
  std::string text = write_saved_game(f.state.setup, f.state.game);
  // The writer puts -1 for true, but the reader takes 5 and -7 as true as well.
  text = with_value(with_value(text, 1, 1, "5"), 26, 0, "-7");
  RulesRecords s;
  ASSERT_TRUE(read_saved_game(text, s.setup, s.game));
  EXPECT_TRUE(s.setup.backward_shots_ok);
  EXPECT_TRUE(s.game.draw_pending);
  // Reading into the same records, where both flags are now true, shows that a 0 really clears
  // them.
  ASSERT_TRUE(
      read_saved_game(with_value(with_value(text, 1, 1, "0"), 26, 0, "0"), s.setup, s.game));
  EXPECT_FALSE(s.setup.backward_shots_ok);
  EXPECT_FALSE(s.game.draw_pending);
}

// The mode only picks words and the line-up only shapes a later kick-off, which places two of
// a kind for anything but 3; a wrong value there is made plain rather than losing the game.
TEST(ReadSavedGame, MendsTheModeAndTheLineUpForLaterGames) {
  SavedGameFixture f;
  std::string text = write_saved_game(f.state.setup, f.state.game);
  text = with_value(text, 1, 0, "3");
  text = with_value(text, 1, 2, "4");
  text = with_value(text, 1, 3, "-2");
  RulesRecords s;
  ASSERT_TRUE(read_saved_game(text, s.setup, s.game));
  EXPECT_EQ(s.setup.game_mode, GameMode::kHockey);
  EXPECT_EQ(s.setup.attacker_count, (BySide<int>{2, 2}));
  EXPECT_EQ(s.setup.defender_count, (BySide<int>{3, 2}));
  EXPECT_EQ(s.game.game_board, f.state.game.game_board) << "the game itself is resumed as saved";

  // A later kick-off from the mended counts is a sound line-up.
  Random random;
  Rules rules(s.setup, random);
  // This overwrites the resumed board, so the comparison with the fixture has to come first. White
  // gets 2 attackers, 3 defenders and a goalie, 6 in all; Black gets 2, 2 and a goalie, 5 in all.
  rules.setup_kickoff(s.game.game_board);
  EXPECT_TRUE(is_well_formed_position(s.game.game_board, 8, 6));
  EXPECT_EQ(s.game.game_board.piece_count(Side::White), 6);
  EXPECT_EQ(s.game.game_board.piece_count(Side::Black), 5);
}

TEST(ReadSavedGame, StartSquareFollowsFromTheBoardSize) {
  for (int cols : {5, 6, 7, 8}) {
    RulesFixture f;
    f.set_kickoff(cols);
    const std::string text = write_saved_game(f.state.setup, f.state.game);
    RulesRecords s;
    // No width tried here starts the puck on row 1 or column 1, so the reader must replace both.
    // The halving drops the remainder: 5, 6, 7 and 8 columns give start columns 3, 4, 4 and 5.
    s.setup.start_row = 1;
    s.setup.start_col = 1;
    ASSERT_TRUE(read_saved_game(text, s.setup, s.game)) << cols;
    EXPECT_EQ(s.setup.start_row, 5);
    EXPECT_EQ(s.setup.start_col, cols / 2 + 1);
  }
}

TEST(ReadSavedGame, LayoutDoesNotMatterToTheReader) {
  SavedGameFixture f;
  std::string text = write_saved_game(f.state.setup, f.state.game);
  // CR and LF each turn into a comma, so two commas stand between former lines; the reader must
  // not take the gap between them as an empty value.
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ',';
  RulesRecords s;
  EXPECT_TRUE(read_saved_game(text, s.setup, s.game));
  EXPECT_EQ(s.game.game_board, f.state.game.game_board);
}

}  // namespace
}  // namespace gp::test
