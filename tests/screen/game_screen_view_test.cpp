/*
 * Checks what a GameScreenView leaves on the simulated screen, sound device and clock. The view is
 * built with the fixture and keeps following the shared state, so a test can set a colour, the
 * pause or the sound switch afterwards and the next call obeys it.
 */
#include "screen/game_screen_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/sample_position.h"
#include "screen_fixture.h"

namespace gp::test {
namespace {

class GameScreenViewTest : public ScreenTest {
 protected:
  GameScreenView view{canvas, input, state.assist, state.players, state.game};
};

TEST_F(GameScreenViewTest, StatusValuesStandAtColumn22InSideColours) {
  state.display.black_side_colour = 4;
  // Each value is right-aligned in the six columns 22 to 27: -32767 fills them, 125 gets three
  // leading blanks.
  view.show_status_values(-32767, 125);
  EXPECT_EQ(text_at(7, 22, 6), "-32767");
  EXPECT_EQ(text_at(20, 22, 6), "   125");
  EXPECT_EQ(fg_at(7, 22), 7);
  EXPECT_EQ(fg_at(20, 27), 4);
  EXPECT_EQ(screen.foreground(), 7);
}

TEST_F(GameScreenViewTest, AnnouncementGoesOnTheMoversLine) {
  // The letters fill columns 29 to 80, which proves that the 15-character announcement also blanks
  // columns 44 to 80 behind it.
  screen.locate(21, 29);
  screen.print(std::string(52, 'o'));
  state.setup.board_rows = 8;
  state.setup.board_cols = 5;
  view.announce_move(Side::Black, Move{1, 7, 3, 6, 3, 0, 0}, 12);
  EXPECT_EQ(text_at(21, 29, 15), " 7,3->6,3 (12) ");
  EXPECT_EQ(text_at(21, 44, 37), std::string(37, ' '));
  EXPECT_EQ(fg_at(21, 30), state.display.black_side_colour + 8);
}

TEST_F(GameScreenViewTest, MoveToneWaitsUntilPlayed) {
  Random pitch(5);
  // A second generator with the same seed predicts the number that move_tone draws for its pitch.
  Random same(5);
  view.move_tone(pitch);
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{same.random_int(10) * 4.0 + 155, 0}));
  EXPECT_EQ(platform.sound_queue_length(), 0);
  EXPECT_GE(platform.now(), 0.6 / Clock::kTicksPerSecond - 0.01);
}

TEST_F(GameScreenViewTest, MoveToneIsSilentAndDrawsNoNumberWhileSoundIsOff) {
  state.display.sound_on = false;
  Random pitch(5);
  view.move_tone(pitch);
  EXPECT_TRUE(platform.tone_frequencies().empty());
  EXPECT_EQ(pitch.state(), Random(5).state());
}

TEST_F(GameScreenViewTest, PauseAfterAComputerMoveLastsThePauseSetting) {
  state.players.pause_secs = 1.5f;
  view.pause_after_computer_move();
  EXPECT_GE(platform.now(), 1.5);
  EXPECT_LT(platform.now(), 1.6);
}

TEST_F(GameScreenViewTest, DrawBoardLeavesTheCallersPositionAlone) {
  const Position board = sample_position();
  view.draw_board(board);
  EXPECT_EQ(text_at(5, 26, 2), " 5");
  EXPECT_EQ(board.piece_count(Side::White), 0);
}

}  // namespace
}  // namespace gp::test
