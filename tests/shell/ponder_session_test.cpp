// Thinking on the player's time in a whole session: the pondering starts at the human's
// prompt once the computer has moved, is taken over when the human plays the expected reply,
// and is dropped when the level changes or a quit comes while the human thinks.
#include <gtest/gtest.h>

#include <string>

#include "computer/ponderer.h"
#include "screen/notation.h"
#include "session_fixture.h"

namespace gp::test {
namespace {

class PonderSessionTest : public SessionTest {
 public:
  PonderSessionTest() {
    configure = [](Program& program) { program.shell().set_ponder_mode(Ponderer::Mode::kAtOnce); };
  }
  const Ponderer& ponderer() { return current->shell().ponderer(); }
  // The digits of the reply the pondering expects, as the human types them.
  std::string expected_reply_digits() {
    const Move& m = ponderer().expected_reply();
    const Canvas& canvas = current->console().canvas();
    const auto square = [&](int row, int col) {
      return std::to_string(display_row(canvas.board_orientation(), row)) + std::to_string(col);
    };
    std::string digits = square(m.from_row, m.from_col) + square(m.to_row, m.to_col);
    if (m.puck_row != 0) digits += square(m.puck_row, m.puck_col);
    return digits;
  }
  // At the human's prompt: the pondering has run, and the counts are as given.
  void at_prompt(std::string what, int started, int hits, const std::function<void()>& then = {}) {
    check(what, move_prompt_shown, [this, what, started, hits, then](const TextScreen&) {
      EXPECT_EQ(ponderer().counts().started, started) << what;
      EXPECT_EQ(ponderer().counts().hits, hits) << what;
      EXPECT_EQ(ponderer().counts().misses, 0) << what;
      EXPECT_FALSE(ponderer().running()) << what;
      if (then) then();
    });
  }
  void play_expected_reply() { platform.push_keys(expected_reply_digits()); }
};

TEST_F(PonderSessionTest, PonderingStartsAtThePromptIsTakenOverAndDroppedOnALevelChange) {
  leave_title_screen();
  check(
      "the computer plays White",
      [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); },
      [this](const TextScreen&) { platform.push_function_key(3); });
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "5");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "Y");
  answer("BLACK: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
  answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? ", "N");
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "3");
  move("645355");
  at_prompt("after the computer's first move", 1, 0, [this] { play_expected_reply(); });
  at_prompt("after the expected reply", 2, 1, [this] {
    platform.push_function_key(8);  // level 4
  });
  check("level raised", move_prompt_shown, [this](const TextScreen&) {
    EXPECT_EQ(live_state().turn.level, 4);
    play_expected_reply();
  });
  // The reply was expected, but by a pondering at level 3: it counts for nothing.
  at_prompt("after the level change", 3, 1, [] {});
  quit_at_move();
  EXPECT_EQ(run(), 0);
}

TEST_F(PonderSessionTest, NoPonderingBetweenTwoHumans) {
  leave_title_screen();
  answer_first_game_questions('5', true, '3');
  for (const std::string& digits : kBlackScoresIn3Rounds) move(digits);
  check(
      "game over", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); },
      [this](const TextScreen&) { EXPECT_EQ(ponderer().counts().started, 0); });
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace gp::test
