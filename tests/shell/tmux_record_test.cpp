// The real program recording to a game record in a real terminal (tmux_fixture.h): the record
// it writes is read by the real analysis tool, whose replay gives the saved game the program
// left, before and after the game is resumed.
#include <string>

#include "tmux_fixture.h"

namespace gp::testing {
namespace {

TEST_F(TmuxTest, RecordedGameReplaysToTheSavedGameBeforeAndAfterItIsResumed) {
  environment_ = "GRIDPUCK_RECORD=games.rec";
  const std::string replay =
      shell_quoted((fs::path(GRIDPUCK_BINARY_DIR) / "gridpuck-analyse").string()) + " replay " +
      shell_quoted((dir_ / "games.rec").string());
  start();
  begin_first_game();
  keys("6 4 5 3 5 5");
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  keys("1 3 1 1");
  ASSERT_TRUE(wait_for("PLAYER: BLACK")) << screen();
  quit_with("F1");
  int status = -1;
  EXPECT_EQ(run_command(replay, &status), read_text(dir_ / "GRIDPUCK.TMP"));
  EXPECT_EQ(status, 0);

  restart();
  resume_game();
  ASSERT_TRUE(wait_for("MOVE:    3  PLAYER: BLACK")) << screen();
  keys("5 3 5 4");
  ASSERT_TRUE(wait_for("PLAYER: WHITE")) << screen();
  quit_with("F1");
  EXPECT_EQ(run_command(replay, &status), read_text(dir_ / "GRIDPUCK.TMP"));
  EXPECT_EQ(run_command(replay + " --text").substr(0, 30), "game 1 after move 3 of 3: WHIT");
}

}  // namespace
}  // namespace gp::testing
