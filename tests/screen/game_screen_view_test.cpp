#include <gtest/gtest.h>

#include <vector>

#include "screen/rules_screen_view.h"
#include "screen/sample_position.h"
#include "screen_fixture.h"

namespace gp::testing {
namespace {

class RulesScreenViewTest : public ScreenTest {
 protected:
  RulesScreenView view{console};
};

TEST_F(RulesScreenViewTest, StatusValuesStandAtColumn22InSideColours) {
  state.display.black_side_colour = 4;
  view.show_status_values(-32767, 125);
  EXPECT_EQ(text_at(7, 22, 6), "-32767");
  EXPECT_EQ(text_at(20, 22, 6), "   125");
  EXPECT_EQ(fg_at(7, 22), 7);
  EXPECT_EQ(fg_at(20, 27), 4);
  EXPECT_EQ(screen.foreground(), 7);
}

TEST_F(RulesScreenViewTest, AnnouncementGoesOnTheMoversLine) {
  screen.locate(21, 29);
  screen.print(std::string(52, 'o'));
  view.announce_move(kBlack, " 7,3->6,3 (12)");
  EXPECT_EQ(text_at(21, 29, 15), " 7,3->6,3 (12) ");
  EXPECT_EQ(text_at(21, 44, 37), std::string(37, ' '));
  EXPECT_EQ(fg_at(21, 30), state.display.black_side_colour + 8);
}

TEST_F(RulesScreenViewTest, MoveToneWaitsUntilPlayed) {
  view.move_tone(175);
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{175, 0}));
  EXPECT_EQ(platform.sound_queue_length(), 0);
  EXPECT_GE(platform.now(), 0.6 / Clock::kTicksPerSecond - 0.01);
}

TEST_F(RulesScreenViewTest, PauseAfterAComputerMoveLastsThePauseSetting) {
  state.players.pause_secs = 1.5f;
  view.pause_after_computer_move();
  EXPECT_GE(platform.now(), 1.5);
  EXPECT_LT(platform.now(), 1.6);
}

TEST_F(RulesScreenViewTest, DrawBoardLeavesTheCallersPositionAlone) {
  const Position board = sample_position();
  view.draw_board(board);
  EXPECT_EQ(text_at(5, 26, 2), " 5");
  EXPECT_EQ(board.cell[0][1], 0);
}

}  // namespace
}  // namespace gp::testing
