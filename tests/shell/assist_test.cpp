// The assisted mode on the fake platform: refusals that say why, the marks of the last moves,
// takeback, hints, the kept deciding move and the resumed game's note; and the narration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/saved_game.h"
#include "screen/board_view.h"
#include "session_fixture.h"

namespace gp::test {
namespace {

// Black's line with White's home row at the top (the questions' answer "2").
constexpr int kBlackLine = 21;
// In the assisted mode this row carries the notices: takebacks, a resumed game and the prompt
// after a game. Black's line stays free for the move itself.
constexpr int kNoteRow = 3;

// The character at the left edge of a board square's upper text row (board row = display row,
// as White's home row is at the top).
std::uint8_t edge_of(const TextScreen& s, int row, int col) {
  return s.cell(square_screen_row(row), square_screen_col(col)).ch;
}
// Marks replace the block character at a square's left edge, so the tests can tell them apart by
// one cell. In code page 437 these are a small dot for the square left, a diamond for the square
// reached, a circle for the puck's new square, and the full block of an unmarked piece or square
// edge.
constexpr std::uint8_t kFromMark = 250;
constexpr std::uint8_t kToMark = 4;
constexpr std::uint8_t kPuckMark = 9;
constexpr std::uint8_t kPlainEdge = 219;

class AssistTest : public SessionTest {
 public:
  // The flag is set in the constructor, so it is in place before a test calls run().
  AssistTest() { assist = true; }

  // The check has an empty body because reaching it is the test: its condition must come true on
  // the screen. The text is captured by value, since the condition is tried later, during run(),
  // when the caller's string may be gone.
  void check_black_line(const std::string& text) {
    check(
        "Black's line says " + text,
        [text](const TextScreen& s) { return row_has(s, kBlackLine, text); },
        [](const TextScreen&) {});
  }
  // The end of a game in the assisted mode: its prompt is on the note row.
  void next_game_then_leave() {
    // SessionTest's own tests use a helper of the same name; this one waits on the note row
    // instead, where the assisted mode puts the prompt. The next game has to get as far as its
    // first question before the quit.
    key_when(
        "next game", [](const TextScreen& s) { return row_has(s, kNoteRow, "PRESS ANY KEY"); },
        Key(' '));
    quit_when("quit at the next board size",
              [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); });
  }
};

// The keys are digit pairs, row then column: the square left, the square to go to, then the puck's
// target. "645363" moves 6,4 to 5,3 and shoots at 6,3. The shorter entries must be refused before
// the remaining pairs are asked for: "44" after the first square, "6244" after the second.
struct Refusal {
  const char* name;
  const char* keys;
  const char* reason;
};

class RefusalTest : public AssistTest, public ::testing::WithParamInterface<Refusal> {};

// Sound off: the reason is the only sign, and it is there.
TEST_P(RefusalTest, ARefusedMoveSaysWhyThenThePromptComesBack) {
  const Refusal& r = GetParam();
  // Narration is switched on so that the same reason can be looked for in two places, on Black's
  // line and in the narrated lines.
  platform.enable_narration();
  leave_title_screen();
  answer_first_game_questions();
  move(r.keys);
  check(
      "the reason", [r](const TextScreen& s) { return row_has(s, kBlackLine, r.reason); },
      [](const TextScreen& s) {
        // A refusal after the second square must come instead of the puck question and not after
        // it, as in "7253", where the defender would land on the puck.
        EXPECT_EQ(row_of(s, kBlackLine).find("PUCK:"), std::string::npos) << "no puck asked";
      });
  quit_at_move();
  EXPECT_EQ(run("S"), 0);
  const std::vector<std::string>& lines = platform.narration_lines();
  // The whole line must match, so a narrated refusal names the side and gives the very words shown
  // on the screen.
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("BLACK MOVE REFUSED: ") + r.reason),
            lines.end());
}

// Black to move at the kick-off: attackers on 6,2 6,3 6,4, defenders 7,2 7,4, goalie 8,3;
// the puck on 5,3; White's goalie on 1,3.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        Refusal{"EmptySquare", "44", "THAT SQUARE IS EMPTY"},
        Refusal{"OpponentsGoalie", "13", "NOT YOUR PIECE"},
        Refusal{"DiagonalThroughThePuck", "6244", "THAT PIECE CANNOT REACH THAT SQUARE"},
        Refusal{"PuckOutOfReachIsRefusedAtOnce", "7253", "NO SHOT IS POSSIBLE FROM THERE"},
        Refusal{"ShotBackIntoOwnAttacker", "645363", "THE PUCK CANNOT GO THERE"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Each side has its own set of marks. Black goes from 6,4 to 5,3 and shoots to 5,5, which makes
// three marks; White's goalie goes from 1,3 to 1,1 without a shot, which makes two. Black's second
// move clears only Black's three, and 5,3 turns from the square reached into the square left.
TEST_F(AssistTest, EachSidesLastMoveStaysMarkedUntilItMovesAgain) {
  leave_title_screen();
  answer_first_game_questions();
  move("645355");
  move("1311");
  check("both moves marked", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(edge_of(s, 6, 4), kFromMark);
    EXPECT_EQ(edge_of(s, 5, 3), kToMark);
    EXPECT_EQ(edge_of(s, 5, 5), kPuckMark);
    EXPECT_EQ(edge_of(s, 1, 3), kFromMark);
    EXPECT_EQ(edge_of(s, 1, 1), kToMark);
  });
  move("5354");
  check("Black's new move replaces its marks, White's stay", move_prompt_shown,
        [](const TextScreen& s) {
          EXPECT_EQ(edge_of(s, 6, 4), kPlainEdge);
          EXPECT_EQ(edge_of(s, 5, 5), kPlainEdge) << "the puck did not move this time";
          EXPECT_EQ(edge_of(s, 5, 3), kFromMark);
          EXPECT_EQ(edge_of(s, 5, 4), kToMark);
          EXPECT_EQ(edge_of(s, 1, 1), kToMark);
        });
  quit_at_move();
  EXPECT_EQ(run(), 0);
}

// What a takeback must give back exactly; the clocks go on.
void expect_same_game(const GameRecord& got, const GameRecord& want) {
  // The position history is compared along with the board, because a takeback that restored only
  // the pieces would leave the undone position in it. The game's clock is left out on purpose, as
  // it keeps running through a takeback.
  EXPECT_EQ(got.game_board.cell, want.game_board.cell);
  EXPECT_EQ(got.position_history.index, want.position_history.index);
  // All eleven slots count, 0 to 10, whatever the index says, so leftovers outside the current one
  // are found too.
  for (int k = 0; k <= 10; ++k)
    EXPECT_EQ(got.position_history.slot[k].cell, want.position_history.slot[k].cell) << k;
  EXPECT_EQ(got.side_to_move, want.side_to_move);
  EXPECT_EQ(got.round_no, want.round_no);
  EXPECT_EQ(got.move_no, want.move_no);
  EXPECT_EQ(got.draw_pending, want.draw_pending);
  EXPECT_EQ(got.draw_side, want.draw_side);
  EXPECT_EQ(got.draw_round, want.draw_round);
}

TEST_F(AssistTest, TakebackBetweenHumansGoesBackOneMoveAtATimeToTheStart) {
  // Copies of the live game are taken while the script runs and serve as the wanted state later.
  // The steps hold references to these two records, so they must live until run() has returned.
  GameRecord at_start;
  GameRecord at_white;
  leave_title_screen();
  answer_first_game_questions();
  check("start", move_prompt_shown, [&](const TextScreen&) { at_start = live_state().game; });
  move("645355");
  check("White to move", move_prompt_shown,
        [&](const TextScreen&) { at_white = live_state().game; });
  move("1311");
  // U is pressed at Black's prompt and undoes White's move, the last one played, so White is to
  // move again and the next U undoes Black's.
  move("U");
  check(
      "White's move taken back",
      [](const TextScreen& s) {
        // Both the note and the prompt are asked for, so the game is compared only when it is
        // waiting for a move again.
        return row_has(s, kNoteRow, "MOVE TAKEN BACK") && move_prompt_shown(s);
      },
      [&](const TextScreen& s) {
        expect_same_game(live_state().game, at_white);
        // The header goes back as well: White is on move 2 of round 1, as it was before the goalie
        // moved.
        EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:    1  MOVE:    2  PLAYER: WHITE");
        EXPECT_EQ(s.cell(square_screen_row(1), square_screen_col(3) + 2).ch, 'G')
            << "the goalie is home again";
        EXPECT_EQ(edge_of(s, 1, 1), kPlainEdge) << "White's mark went with its move";
        EXPECT_EQ(edge_of(s, 6, 4), kFromMark) << "Black's stays";
      });
  move("U");
  check(
      "back at the start", [](const TextScreen& s) { return row_has(s, 1, "PLAYER: BLACK"); },
      [&](const TextScreen&) { expect_same_game(live_state().game, at_start); });
  // With the history of moves used up, U only shows a note and must leave the game exactly at its
  // start.
  move("U");
  check(
      "nothing more to take back",
      [](const TextScreen& s) { return row_has(s, kNoteRow, "NO MOVE TO TAKE BACK"); },
      [&](const TextScreen&) { expect_same_game(live_state().game, at_start); });
  move("645355");
  quit_at_move();
  EXPECT_EQ(run(), 0);
  // The saved game is the one after Black's move played again.
  SharedState resumed;
  ASSERT_TRUE(read_saved_game(file(kSavedGameFileName).value_or(""), resumed.setup, resumed.game));
  // Playing the same move after the takebacks must lead to the same record as the first time,
  // history slots included, and that record must survive the saving and reading of the file.
  expect_same_game(resumed.game, at_white);
  // Takebacks do not turn the clock back, so the saved time can only be equal or greater.
  EXPECT_GE(resumed.game.game_seconds, at_white.game_seconds);
}

TEST_F(AssistTest, TakebackAgainstTheComputerTakesBackItsReplyToo) {
  GameRecord at_start;
  platform.enable_narration();
  leave_title_screen();
  answer_first_game_questions();
  check("start", move_prompt_shown, [&](const TextScreen&) { at_start = live_state().game; });
  // F3 hands White to the computer, so after Black's move the reply comes without any keys from
  // the script.
  key_when("White to the computer", move_prompt_shown, Key(key::kF3));
  move("645355");
  await_the_computers_reply("the computer replied");
  // One U undoes two moves here. Undoing only the reply would leave the computer to move, and the
  // player would never get the turn back.
  move("U");
  check(
      "both moves taken back",
      [](const TextScreen& s) {
        return row_has(s, kNoteRow, "MOVE TAKEN BACK") && move_prompt_shown(s);
      },
      [&](const TextScreen&) { expect_same_game(live_state().game, at_start); });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  const std::vector<std::string>& lines = platform.narration_lines();
  // rfind with position 0 matches only at the start of the line, so this is a test for the prefix.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("WHITE MOVES ", 0) == 0;
  })) << "the computer's move is narrated too";
}

// A refused draw offer starts the countdown; taking back the move before it was made takes the
// countdown back too, and a later takeback keeps it.
TEST_F(AssistTest, TakebackGivesBackTheDrawCountdownAsItWas) {
  leave_title_screen();
  answer_first_game_questions();
  // Black offers and White refuses before Black has moved, so the countdown begins within Black's
  // turn. The record to go back to must be the one from the start of that turn: one taken just
  // before the goalie's move would already hold the countdown.
  move("D");
  answer("OFFER A DRAW (Y/N)? ", "Y");
  answer("ACCEPT A DRAW (Y/N)? ", "N");
  move("8381");
  move("1311");
  move("U");
  check(
      "White's move taken back, the countdown kept",
      [](const TextScreen& s) { return row_has(s, kNoteRow, "MOVE TAKEN BACK"); },
      [this](const TextScreen& s) {
        // Only White's move is undone so far, and the offer came before it, so the countdown must
        // stay, both in the record and on the screen. Index 54 is column 55, its place beside a
        // board of 5 columns.
        EXPECT_TRUE(live_state().game.draw_pending);
        EXPECT_EQ(row_of(s, 13).substr(54, 7), "DRAW IN");
      });
  move("U");
  check(
      "back before the offer",
      [](const TextScreen& s) { return row_has(s, 1, "PLAYER: BLACK") && move_prompt_shown(s); },
      [this](const TextScreen& s) {
        EXPECT_FALSE(live_state().game.draw_pending);
        EXPECT_EQ(live_state().game.draw_round, 0);
        // The countdown has to go from the screen too, not just from the record.
        EXPECT_EQ(row_of(s, 13).find("DRAW IN"), std::string::npos) << row_of(s, 13);
      });
  quit_at_move();
  EXPECT_EQ(run(), 0);
}

// The first turn of a resumed game is not counted again when the game comes back to it.
TEST_F(AssistTest, TakebackInAResumedGameKeepsItsCounters) {
  // The saved game starts at round 4, move 7, so that a counter raised once too often can be told
  // from one that was restored properly.
  platform.fake_files().put(kSavedGameFileName, saved_game([](SharedState& s) {
                              s.game.round_no = 4;
                              s.game.move_no = 7;
                            }));
  leave_title_screen();
  answer_resumed_game_questions();
  move("645355");
  move("1311");
  move("U");
  move("U");
  check(
      "back at the resumed position",
      [](const TextScreen& s) { return row_has(s, 1, "PLAYER: BLACK") && move_prompt_shown(s); },
      [](const TextScreen& s) {
        EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:    4  MOVE:    7  PLAYER: BLACK");
      });
  // The first turn after loading and the same turn after a takeback must both show move 7. Playing
  // on then gives 8; a turn counted twice would give 9.
  move("645355");
  check("counted once more", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:    4  MOVE:    8  PLAYER: WHITE");
  });
  quit_at_move();
  EXPECT_EQ(run(), 0);
}

TEST_F(AssistTest, HintShowsALegalMoveAsItIsTyped) {
  // The hint is read from the screen in one step and typed in a later one, so it is kept in a
  // variable that both steps reach by reference.
  std::string hint;
  leave_title_screen();
  answer_first_game_questions('5', true, '2');
  move("H");
  check(
      "the hint", [](const TextScreen& s) { return row_has(s, kBlackLine, "HINT: "); },
      [&](const TextScreen& s) {
        const std::string line = row_of(s, kBlackLine);
        // 6 is the length of "HINT: ". The blanks that fill the line are cut off afterwards; if
        // nothing but blanks followed, npos + 1 wraps to 0 and the text becomes empty, which the
        // length check at the end catches.
        hint = line.substr(line.find("HINT: ") + 6);
        hint.erase(hint.find_last_not_of(' ') + 1);
      });
  // Typed as shown, the hint is played.
  platform.when(
      "type the hint", [](const TextScreen& s) { return cursor_after(s, "YOUR MOVE? "); },
      [&](const TextScreen&) {
        // Only the digits 1 to 8 are typed, as no row or column of the board is higher; commas,
        // blanks and words in the hint drop out.
        std::string digits;
        for (char c : hint)
          if (c >= '1' && c <= '8') digits += c;
        platform.push_keys(digits);
      });
  check(
      "played", [](const TextScreen& s) { return row_has(s, 1, "PLAYER: WHITE"); },
      [&](const TextScreen&) { EXPECT_EQ(live_state().game.move_no, 2); });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  // The two lengths are those of a hint without and with a puck square, so stray text on the line
  // would show up here.
  EXPECT_TRUE(hint.size() == 7 || hint.size() == 17) << hint;
}

// Esc is already waiting when the deepest level starts to think: the hint is given up at once.
TEST_F(AssistTest, EscStopsALongHint) {
  leave_title_screen();
  answer_first_game_questions('8', true, '9');
  // Both keys go in together, so Esc is in the queue before the search begins. The board has 8
  // columns and the level is 9, which makes the search a long one unless Esc is noticed during it.
  move("H\x1b");
  check(
      "stopped", [](const TextScreen& s) { return row_has(s, kBlackLine, "HINT STOPPED"); },
      [this](const TextScreen&) { EXPECT_EQ(live_state().game.move_no, 1); });
  quit_when("quit at the prompt",
            [](const TextScreen& s) { return cursor_after(s, "YOUR MOVE? "); });
  EXPECT_EQ(run(), 0);
}

TEST_F(AssistTest, TheDecidingMoveStaysReadableAfterTheGame) {
  leave_title_screen();
  answer_first_game_questions();
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  // The prompt for the next game is awaited on row 3. In the faithful game it goes to row 21,
  // which is also Black's line and would cover the winning move there.
  check(
      "result",
      [](const TextScreen& s) { return row_has(s, kNoteRow, "PRESS ANY KEY FOR NEXT GAME"); },
      [](const TextScreen& s) {
        // The last move shot from 5,5 to 1,5, White's home row, and its text must still be there
        // together with the result on row 22.
        EXPECT_TRUE(row_has(s, kBlackLine, "5,4->5,5 [1,5]")) << row_of(s, kBlackLine);
        EXPECT_TRUE(row_has(s, 22, "BLACK WINS GAME NUMBER 1 IN 3 ROUNDS")) << row_of(s, 22);
      });
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
}

TEST_F(AssistTest, AResumedGameSaysSoUntilItsFirstMove) {
  // The file is put in place before the script starts, so that the start-up questions are those
  // for a resumed game.
  platform.fake_files().put(kSavedGameFileName, saved_game());
  leave_title_screen();
  answer_resumed_game_questions();
  check("the note", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_TRUE(row_has(s, kNoteRow, "THIS GAME WAS RESUMED FROM THE SAVED GAME"));
  });
  move("645355");
  // The note is taken away by the first move, so it must be gone at the very next prompt, which is
  // White's.
  check("gone after the first move", move_prompt_shown,
        [](const TextScreen& s) { EXPECT_FALSE(row_has(s, kNoteRow, "RESUMED")); });
  quit_at_move();
  EXPECT_EQ(run(), 0);
}

// ---- The faithful game ----

// Every character and colour of the screen.
std::string screen_bytes(const TextScreen& s) {
  // Each cell gives two bytes, character and attribute, so two screens that differ only in a
  // colour compare as different.
  std::string bytes;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      bytes += static_cast<char>(s.cell(row, col).ch);
      bytes += static_cast<char>(s.cell(row, col).attr);
    }
  }
  return bytes;
}

// A file that was not written is kept as an empty optional, so a missing file and an empty one do
// not compare as equal.
struct FaithfulRun {
  std::vector<std::string> screens;
  std::vector<std::optional<std::string>> files;
};

// A scripted game with the screen taken at every prompt, and the state files at the end: a
// game played to a goal, then one quit in the middle.
FaithfulRun play_scripted_game(bool narrate, bool assist_keys) {
  // SessionTest is a Google Test fixture and cannot be created without a TestBody, so an empty one
  // is added. This gives the function a complete session of its own at each call, and one test can
  // compare several runs.
  struct Runner : SessionTest {
    void TestBody() override {}
  } t;
  FaithfulRun out;
  if (narrate) t.platform.enable_narration();
  // The step is used at every prompt and adds to the list in script order, so the same index means
  // the same moment in each run.
  auto shot = [&](const TextScreen& s) { out.screens.push_back(screen_bytes(s)); };
  t.leave_title_screen();
  t.answer_first_game_questions();
  // The assisted keys go in before each move's digits: the faithful game ignores them.
  const std::string before = assist_keys ? "UH" : "";
  for (const std::string& m : kBlackScoresIn3Rounds) {
    t.check("screen", SessionTest::move_prompt_shown, shot);
    t.move(before + m);
  }
  // The screen is taken before the key that leaves it is pressed; the two steps wait for the same
  // prompt and depend on this order.
  t.check(
      "result", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); }, shot);
  t.key_when(
      "next game", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); }, Key(' '));
  // The second game changes the settings, with six columns, soccer and White at the bottom, and
  // hands White to the computer, so that the comparison covers these paths too.
  t.answer("NO. OF BOARD COLS (5,6,7,8)? ", "6");
  t.answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  t.answer("OF SCREEN? ", "1");
  t.answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "N");
  t.answer("BACKWARD KICKS OK FOR ATTACKERS (Y/N)? ", "Y");
  t.answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "2");
  t.key_when("White to the computer", SessionTest::move_prompt_shown, Key(key::kF3));
  t.check("screen", SessionTest::move_prompt_shown, shot);
  // H is pressed here in each of the runs, whatever assist_keys says, and the game is then left
  // unfinished so that a saved game is written.
  t.move("H");
  t.quit_at_move();
  t.run();
  out.screens.push_back(screen_bytes(t.final_screen));
  // The order matters: the test looks at index 0 for the saved game.
  for (const char* name : {kSavedGameFileName, kScoreFileName, kSettingsFileName})
    out.files.push_back(t.file(name));
  return out;
}

// The faithful game's screens and files stay as they are whatever the narration does and
// whatever assisted keys are pressed while the assisted mode is off.
TEST(FaithfulGame, ScreensAndFilesAreTheSameWithTheNewPathsAtWork) {
  const FaithfulRun plain = play_scripted_game(false, false);
  const FaithfulRun narrated = play_scripted_game(true, false);
  const FaithfulRun keyed = play_scripted_game(false, true);
  // Each variant is compared with the plain run, so a difference points to the one thing switched
  // on: narration, or the extra keys.
  for (const FaithfulRun* other : {&narrated, &keyed}) {
    // The counts must agree first, and the test stops if they do not, because the loop uses one
    // index for both lists.
    ASSERT_EQ(plain.screens.size(), other->screens.size());
    for (std::size_t i = 0; i < plain.screens.size(); ++i)
      EXPECT_EQ(plain.screens[i], other->screens[i]) << "screen " << i;
    EXPECT_EQ(plain.files, other->files);
  }
  // Three runs that all failed to save would also be equal, so the plain run is checked for a real
  // file.
  EXPECT_TRUE(plain.files[0].has_value()) << "the quit game was saved";
}

// This runs on SessionTest without the assisted mode, so the refusal of "44" is narrated even
// though that mode's on-screen reasons are not in use.
TEST_F(SessionTest, NarrationFollowsTheGameWithoutTouchingTheScreen) {
  platform.enable_narration();
  leave_title_screen();
  answer_first_game_questions();
  move("44");
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
  const std::vector<std::string>& lines = platform.narration_lines();
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  // All narrated lines are attached to each failure message, as a failed search alone would not
  // show what was said instead.
  SCOPED_TRACE(all);
  auto has = [&](std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("PRESS SPACE BAR TO BEGIN"));
  EXPECT_TRUE(has("NO. OF BOARD COLS (5,6,7,8)?"));
  EXPECT_TRUE(has("QUIT?"));
  EXPECT_TRUE(has("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?"));
  EXPECT_TRUE(has("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?"));
  EXPECT_TRUE(has("BLACK: YOUR MOVE?"));
  EXPECT_TRUE(has("BLACK MOVE REFUSED: THAT SQUARE IS EMPTY"));
  // The text stops at the open parenthesis because the score follows, and the test does not fix
  // its value.
  EXPECT_TRUE(has("BLACK MOVES 6,4->5,3 [5,5] ("));
  EXPECT_TRUE(has("WHITE MOVES 1,3->1,1 ("));
  EXPECT_TRUE(has("BLACK WINS GAME NUMBER 1 IN 3 ROUNDS"));
  EXPECT_TRUE(has("PRESS ANY KEY FOR NEXT GAME"));
}

}  // namespace
}  // namespace gp::test
