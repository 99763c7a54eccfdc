// The assisted mode of the real program in a real terminal (tmux_fixture.h): a refused move
// says why, the last moves stay marked, U gives back the earlier board and saved game, and H
// shows a move that the game then accepts.
#include <string>

#include "rules/saved_game.h"
#include "tmux_fixture.h"

namespace gp::testing {
namespace {

// The parts of a saved game that a takeback gives back (the clocks go on).
void expect_same_position(const std::string& got_text, const std::string& want_text) {
  SharedState got;
  SharedState want;
  ASSERT_TRUE(read_saved_game(got_text, got.setup, got.game)) << got_text;
  ASSERT_TRUE(read_saved_game(want_text, want.setup, want.game)) << want_text;
  EXPECT_EQ(got.game.game_board.cell, want.game.game_board.cell);
  EXPECT_EQ(got.game.side_to_move, want.game.side_to_move);
  EXPECT_EQ(got.game.round_no, want.game.round_no);
  EXPECT_EQ(got.game.move_no, want.game.move_no);
  EXPECT_EQ(got.game.position_history.index, want.game.position_history.index);
  EXPECT_GE(got.game.game_seconds, want.game.game_seconds);
}

TEST_F(TmuxTest, AssistedModeExplainsMarksTakesBackAndHints) {
  // The option on the command line, the narration from the environment.
  environment_ = "GRIDPUCK_NARRATE=" + shell_quoted((dir_ / "narration").string());
  start("game", "--assist S");
  begin_first_game();

  for (const char* mark : {"\u00b7", "\u25cb"})
    EXPECT_EQ(screen().find(mark), std::string::npos) << "no mark before a move\n" << screen();
  keys("4 4");  // an empty square
  ASSERT_TRUE(wait_for("THAT SQUARE IS EMPTY")) << screen();
  ASSERT_TRUE(wait_for_absence("THAT SQUARE IS EMPTY", "game", 5)) << screen();
  keys("7 2 5 3");  // onto the puck from two squares away: no puck question
  ASSERT_TRUE(wait_for("NO SHOT IS POSSIBLE FROM THERE")) << screen();
  EXPECT_EQ(screen().find("PUCK:"), std::string::npos) << screen();
  ASSERT_TRUE(wait_for_absence("NO SHOT IS POSSIBLE", "game", 5)) << screen();

  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  // Black's move stays marked: a dot at the square it left, a diamond where it went, a ring
  // where the puck went.
  for (const char* mark : {"\u00b7", "\u2666", "\u25cb"})
    EXPECT_NE(screen().find(mark), std::string::npos) << mark << "\n" << screen();
  quit_with("F1");
  const std::string after_black = read_text(dir_ / "GRIDPUCK.TMP");
  ASSERT_FALSE(after_black.empty());

  restart("game", "--assist S");
  resume_game();
  ASSERT_TRUE(wait_for("THIS GAME WAS RESUMED")) << screen();
  ASSERT_TRUE(wait_for("YOUR MOVE?")) << screen();
  keys("1 3 1 1");
  ASSERT_TRUE(wait_for("PLAYER: BLACK")) << screen();
  const std::string before_takeback = screen();
  keys("u");
  ASSERT_TRUE(wait_for("MOVE TAKEN BACK")) << screen();
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  EXPECT_NE(before_takeback, screen());
  quit_with("F1");
  expect_same_position(read_text(dir_ / "GRIDPUCK.TMP"), after_black);

  restart("game", "--assist S");
  resume_game();
  ASSERT_TRUE(wait_for("YOUR MOVE?")) << screen();
  keys("h");
  ASSERT_TRUE(wait_for("HINT: ")) << screen();
  const std::string shown = screen();
  std::string hint = shown.substr(shown.find("HINT: ") + 6, 17);
  std::string digits;
  for (char c : hint.substr(0, hint.find("  ")))
    if (c >= '1' && c <= '8') digits += std::string(digits.empty() ? "" : " ") + c;
  ASSERT_TRUE(digits.size() == 7 || digits.size() == 11) << hint;
  keys(digits);
  ASSERT_TRUE(wait_for("PLAYER: BLACK")) << "the hinted move " << hint << " is played\n"
                                         << screen();
  quit_with("F1");
  // The narration heard all three runs.
  const std::string narration = read_text(dir_ / "narration");
  for (const char* line :
       {"BLACK MOVE REFUSED: THAT SQUARE IS EMPTY\n", "BLACK MOVES 6,4->5,3 [5,5] (",
        "GAME RESUMED FROM THE SAVED GAME\n", "MOVE TAKEN BACK\n", "WHITE HINT: "})
    EXPECT_NE(narration.find(line), std::string::npos) << line << "\n" << narration;
}

}  // namespace
}  // namespace gp::testing
