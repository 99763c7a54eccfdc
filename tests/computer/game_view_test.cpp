// What a played move shows, in order, and the status values of the game position.
#include "computer/game_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/rules_fixture.h"

namespace gp::test {
namespace {

// Records what is asked to be shown, in order; moves with board rows and columns.
struct RecordingView : GameView {
  std::vector<std::string> events;
  // One copy for each draw, so a test can compare what successive draws showed.
  std::vector<Position> boards;
  std::vector<double> tones;
  void announce_move(Side side, const Move& m, int value) override {
    std::string text = " " + std::to_string(m.from_row) + "," + std::to_string(m.from_col) + "->" +
                       std::to_string(m.to_row) + "," + std::to_string(m.to_col);
    // A puck row of 0 marks a move without a shot, and the bracket is then left out: Move{1, 6, 2,
    // 5, 2, 0, 0} reads "6,2->5,2".
    if (m.puck_row != 0)
      text += " [" + std::to_string(m.puck_row) + "," + std::to_string(m.puck_col) + "]";
    events.push_back("announce " + std::to_string(side_number(side)) + ":" + text + " (" +
                     std::to_string(value) + ")");
  }
  void pause_after_computer_move() override { events.push_back("pause"); }
  void draw_board(const Position& board) override {
    events.push_back("draw");
    boards.push_back(board);
  }
  void move_tone(Random& random) override {
    events.push_back("tone");
    // random_int(10) gives 1 to 10, so a tone lies between 159 and 195 in steps of 4.
    tones.push_back(random.random_int(10) * 4 + 155);
  }
  void show_status_values(int white, int black) override {
    events.push_back("status " + std::to_string(white) + " " + std::to_string(black));
  }
};

struct ShowFixture : RulesFixture {
  RecordingView view;
  ShowFixture() {
    set_kickoff(5, "AA");  // Black to move; Black's attackers on (6,2) (6,3) (6,4)
    // The two values differ by 50, which shows in the announcements the tests expect: a move
    // valued 7 is announced as -43, one valued 0 as -50.
    state.game.side_status = {100, 150};
  }
  void play(const ChosenMove& move, bool by_computer) {
    // The move is committed before anything is shown, so the view is handed the position after it.
    // The tone draws from the fixture's own random source.
    show_played_move(view, game.commit_move(move), by_computer, random);
  }
};

TEST(ShowPlayedMove, ComputerMoveIsAnnouncedPausedDrawnAndSounded) {
  ShowFixture f;
  f.play(ChosenMove{Move{1, 6, 2, 5, 2, 0, 0}, 7}, true);
  const std::vector<std::string> expected{"announce 2: 6,2->5,2 (-43)", "pause", "draw", "tone",
                                          "draw"};
  EXPECT_EQ(f.view.events, expected);
  // Both draws, before and after the tone, show the same board, with the move already made.
  EXPECT_EQ(f.view.boards[0], f.view.boards[1]);
  EXPECT_EQ(f.view.boards[1], f.state.game.game_board);
  const double tone = f.view.tones.at(0);
  EXPECT_GE(tone, 159);
  EXPECT_LE(tone, 195);
  EXPECT_EQ((static_cast<int>(tone) - 155) % 4, 0);
}

TEST(ShowPlayedMove, HumanMoveHasNoPause) {
  ShowFixture f;
  // The puck goes to (4,3), so here the announcement carries the bracket.
  f.play(ChosenMove{Move{1, 6, 3, 5, 3, 4, 3}, 0}, false);
  const std::vector<std::string> expected{"announce 2: 6,3->5,3 [4,3] (-50)", "draw", "tone",
                                          "draw"};
  EXPECT_EQ(f.view.events, expected);
}

TEST(ShowPositionStatus, ShowsBothSidesValues) {
  ShowFixture f;
  f.game.compute_position_status();
  show_position_status(f.view, f.state.game);
  ASSERT_EQ(f.view.events.size(), 1u);
  // The expected text is built from the computed fields themselves, so this checks that White's
  // value comes first and Black's second, not how large they are.
  EXPECT_EQ(f.view.events[0], "status " + std::to_string(f.state.game.side_status[Side::White]) +
                                  " " + std::to_string(f.state.game.side_status[Side::Black]));
}

}  // namespace
}  // namespace gp::test
