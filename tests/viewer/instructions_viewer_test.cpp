/*
 * Runs the instructions viewer on the fake platform with its document and keys prepared in
 * advance, then checks the pages shown, the tones played and the cells left on the screen. The
 * document and the keys must be in place before run_viewer, which returns only once the window has
 * closed. What happened meanwhile is read afterwards from the platform: waits holds the screen
 * rows of each new wait, and tones() the sounds. Colours are not in those rows, so the colour
 * tests read them from an event handler while the window is open. The remaining tests cover the
 * directory list, the line splitter and the screen snapshots.
 */
#include "viewer/instructions_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "viewer/screen_snapshot.h"
#include "viewer_fixture.h"

namespace gp::test {
namespace {

const std::vector<std::string> kCurrentDirectoryOnly{""};

// The line end after the last line adds no further line (see the SplitLines test), so a count of
// 45 gives exactly 45 lines.
std::string numbered_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "LINE " + std::to_string(i) + "\n";
  return text;
}

// Screen rows are read back at their full width of 80, so expected text needs its trailing spaces;
// text longer than that is cut.
std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

// The 20 text rows of a recorded screen.
std::vector<std::string> text_rows(const std::vector<std::string>& rows) {
  // Element 0 is the top bar and element 21 the bottom bar. The end of the range is exclusive, so
  // this takes elements 1 to 20.
  return {rows.begin() + 1, rows.begin() + 21};
}

std::vector<std::string> expected_page(int first, int count) {
  std::vector<std::string> page;
  for (int i = 0; i < 20; ++i) {
    const int line = first + i;
    page.push_back(padded(line < first + count ? "LINE " + std::to_string(line) : ""));
  }
  return page;
}

class ViewerTest : public ConsoleFixture {
 protected:
  void put_doc(const std::string& text) { platform.fake_files().put("GRIDPUCK.DOC", text); }
  void run_viewer() {
    // Starts false, so the check after the call proves that the viewer set it, also in the tests
    // where there is no page to show.
    bool ready = false;
    show_instructions(canvas, input, random, {platform.current_directory(), kCurrentDirectoryOnly},
                      ready);
    EXPECT_TRUE(ready);
  }
};

TEST_F(ViewerTest, FortyFiveLinesPageThroughAndStartAgain) {
  // 45 lines make two full pages and one of 5 lines. The third key therefore passes the end of the
  // text, and the fourth page is the first one again.
  put_doc(numbered_lines(45));
  key(Key(' '));
  key(Key(' '));
  key(Key('x'));  // every key turns the page, not only the space bar
  key(key::kEsc);
  run_viewer();

  ASSERT_EQ(platform.waits.size(), 4u);
  EXPECT_EQ(text_rows(platform.waits[0]), expected_page(1, 20));
  EXPECT_EQ(text_rows(platform.waits[1]), expected_page(21, 20));
  EXPECT_EQ(text_rows(platform.waits[2]), expected_page(41, 5));  // then 15 blank rows
  EXPECT_EQ(text_rows(platform.waits[3]), expected_page(1, 20));
  // Opening beep, three page turns, the opening beep again for the new start, closing beep.
  EXPECT_EQ(tones(), (std::vector<double>{2000, 55, 55, 55, 2000, 2000}));
}

TEST_F(ViewerTest, TwentyLinesShowTheSamePageAgainAfterReopening) {
  put_doc(numbered_lines(20));
  key(Key(' '));
  key(key::kEsc);
  run_viewer();

  ASSERT_EQ(platform.waits.size(), 2u);
  EXPECT_EQ(text_rows(platform.waits[0]), expected_page(1, 20));
  // The page looks the same as before, but it is recorded again because a key was taken since the
  // last wait.
  EXPECT_EQ(text_rows(platform.waits[1]), expected_page(1, 20));
  EXPECT_EQ(tones(), (std::vector<double>{2000, 55, 2000, 2000}));
}

TEST_F(ViewerTest, EscRestoresRowsOneToTwentyTwoExactlyAndNeverTouchesTheStatusRows) {
  fill_with_pattern(screen);
  // A full copy, taken before the viewer draws, so it keeps the old cells and the old version
  // number to compare with.
  const TextScreen before = screen;
  put_doc(numbered_lines(45));
  key(Key(' '));
  key(key::kEsc);
  run_viewer();

  // One loop covers both claims: rows 1 to 22 were drawn over and must be back, rows 23 to 25 must
  // never have changed.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(screen.cell(row, col), before.cell(row, col)) << "row " << row << " col " << col;
  // While the window was open, rows 23..25 still showed what they showed before.
  const std::vector<std::string> original = screen_rows(before);
  for (const auto& shown : platform.waits)
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(shown[row - 1], original[row - 1]);
}

TEST_F(ViewerTest, MissingFileOpensAndClosesTheWindowWithOnlyTheClosingBeep) {
  fill_with_pattern(screen);
  const TextScreen before = screen;
  key(Key(' '));
  run_viewer();

  EXPECT_EQ(tones(), (std::vector<double>{2000}));
  EXPECT_EQ(platform.keys_waiting(), 1u);                       // no key was waited for
  // The cells end up as they were, so only the version number, which grows with drawing, can show
  // that the window appeared at all.
  EXPECT_GT(screen.grid().version(), before.grid().version());  // the window was drawn
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(screen.cell(row, col), before.cell(row, col));
}

TEST_F(ViewerTest, UnreadableFileCountsAsMissing) {
  put_doc(numbered_lines(5));
  // The file exists but cannot be read. The single tone is the closing beep, the same result as
  // for no file.
  platform.fake_files().set_fault("GRIDPUCK.DOC", FileFault::kUnreadable);
  run_viewer();
  EXPECT_EQ(tones(), (std::vector<double>{2000}));
}

// Issue: a 3 GiB GRIDPUCK.DOC froze the game for 19 s at over 6 GB before the first page. No
// more than the limit is read, and what was read is shown.
TEST_F(ViewerTest, HugeFileShowsItsFirstPageFromABoundedRead) {
  // The numbered lines come on top of a filler as long as the limit, so the text is certain to
  // exceed it while the first page lies well inside.
  put_doc(numbered_lines(20) + std::string(ViewerSettings::kFileLimit, 'x'));
  // Reads the text directly as well, because its length cannot be seen from the page the viewer
  // shows.
  const std::optional<std::string> text =
      read_instructions(platform.current_directory(), kCurrentDirectoryOnly);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), ViewerSettings::kFileLimit);
  key(key::kEsc);
  run_viewer();
  ASSERT_EQ(platform.waits.size(), 1u);
  EXPECT_EQ(text_rows(platform.waits[0]), expected_page(1, 20));
}

TEST_F(ViewerTest, EmptyFileClosesAfterTheOpeningBeepWithoutAPage) {
  put_doc("");
  key(Key(' '));
  run_viewer();
  // Unlike a missing file, an empty one is found, so the opening beep sounds before the closing
  // one. The space stays in the queue because no page waited for it.
  EXPECT_EQ(tones(), (std::vector<double>{2000, 2000}));
  EXPECT_EQ(platform.keys_waiting(), 1u);
  EXPECT_TRUE(platform.waits.empty());
}

TEST_F(ViewerTest, FileEmptiedWhileShownClosesInsteadOfReopeningForEver) {
  put_doc(numbered_lines(3));
  // The page turn reopens the file, which has been emptied in the meantime.
  events.set_handler(key::kF2, [&] { platform.fake_files().put("GRIDPUCK.DOC", ""); });
  events.enable_key(key::kF2);
  // F2 arrives while the first page waits and empties the file; the space 0.2 later turns the
  // page. The tones follow that path: opening beep, page turn, opening beep for the new start,
  // closing beep.
  platform.push_key_at(next_key_time, key::function(2));
  next_key_time += 0.2;
  key(Key(' '));
  run_viewer();
  EXPECT_EQ(tones(), (std::vector<double>{2000, 55, 2000, 2000}));
}

TEST_F(ViewerTest, LongLinesAreCutAtEightyAndLineEndsMayBeCrLf) {
  put_doc(std::string(100, 'A') + "\r\nSECOND\r\n");
  key(key::kEsc);
  run_viewer();
  ASSERT_EQ(platform.waits.size(), 1u);
  // Index 0 is the top bar, so the text starts at index 1. The 20 characters past column 80 are
  // dropped, not wrapped, which is why SECOND stands in the very next row.
  EXPECT_EQ(platform.waits[0][1], std::string(80, 'A'));
  EXPECT_EQ(platform.waits[0][2], padded("SECOND"));
}

TEST_F(ViewerTest, BarsCentreTheirTextBetweenFullBlocks) {
  put_doc(numbered_lines(1));
  key(key::kEsc);
  run_viewer();
  const std::vector<std::string>& rows = platform.waits.at(0);
  // The title has 12 characters, which leaves 68 of the 80 columns, 34 on each side. The lower
  // text has 36 and leaves 22 on each side.
  EXPECT_EQ(rows[0], std::string(34, '#') + "INSTRUCTIONS" + std::string(34, '#'));
  EXPECT_EQ(rows[21],
            std::string(22, '#') + "HIT SPACE BAR TO SCROLL, ESC TO EXIT" + std::string(22, '#'));
}

TEST_F(ViewerTest, ColourDisplayUsesBlueOnWhiteBarsAndARandomTextBackground) {
  state.display.colour_display = true;
  put_doc(numbered_lines(1));
  // A handler reads the colours while the viewer waits for its key.
  int text_attr = -1, bar_attr = -1;
  events.set_handler(key::kF2, [&] {
    text_attr = screen.cell(2, 1).attr;
    bar_attr = screen.cell(1, 1).attr;
  });
  events.enable_key(key::kF2);
  std::set<int> seen;
  // The random source has a fixed seed, so the 40 backgrounds are the same in each run. The set
  // must match exactly: one colour missing or one too many fails.
  for (int i = 0; i < 40; ++i) {
    platform.push_key_at(next_key_time, key::function(2));
    next_key_time += 0.2;
    key(key::kEsc);
    run_viewer();
    EXPECT_EQ(attr_foreground(static_cast<std::uint8_t>(text_attr)), 15);
    seen.insert(attr_background(static_cast<std::uint8_t>(text_attr)));
    EXPECT_EQ(bar_attr, make_attr(1, 7));
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST_F(ViewerTest, MonochromeUsesBlackOnWhiteTextAndWhiteOnBlackBars) {
  state.display.colour_display = false;
  put_doc(numbered_lines(1));
  // -1 is not a possible attribute byte, so the comparisons below fail if the handler never ran.
  int text_attr = -1, bar_attr = -1;
  events.set_handler(key::kF2, [&] {
    text_attr = screen.cell(2, 1).attr;
    bar_attr = screen.cell(22, 80).attr;
  });
  events.enable_key(key::kF2);
  platform.push_key_at(next_key_time, key::function(2));
  next_key_time += 0.2;
  key(key::kEsc);
  run_viewer();
  EXPECT_EQ(text_attr, make_attr(0, 7));
  EXPECT_EQ(bar_attr, make_attr(15, 0));
}

TEST_F(ViewerTest, AQuitAskedForWhileOpenClosesTheWindow) {
  fill_with_pattern(screen);
  const TextScreen before = screen;
  put_doc(numbered_lines(45));
  // No Esc is queued, so the flag set by this handler is what lets run_viewer return. F1 does not
  // count as a page turn either: the tones hold no 55.
  events.set_handler(key::kF1, [&] { state.turn.quit_requested = true; });
  events.enable_key(key::kF1);
  platform.push_key_at(next_key_time, key::kF1);
  run_viewer();
  EXPECT_EQ(screen.cell(5, 5), before.cell(5, 5));
  EXPECT_EQ(tones(), (std::vector<double>{2000, 2000}));
}

// A quit that was already asked for when the window opened (the viewer opened from the quit
// box's wait) does not close it: only one asked for meanwhile does.
TEST_F(ViewerTest, AQuitAskedForBeforeOpeningLeavesTheWindowOpen) {
  put_doc(numbered_lines(45));
  state.turn.quit_requested = true;
  key(Key(' '));
  key(key::kEsc);
  run_viewer();
  ASSERT_EQ(platform.waits.size(), 2u);
  EXPECT_EQ(platform.waits[1][1], padded("LINE 21"));
}

TEST_F(ViewerTest, SilentViewerMakesNoSound) {
  state.display.sound_on = false;
  put_doc(numbered_lines(30));
  // Takes the viewer through opening, a page turn and closing, the moments that sound a tone in
  // the other tests.
  key(Key(' '));
  key(key::kEsc);
  run_viewer();
  EXPECT_TRUE(platform.sound_log().empty());
}

TEST_F(ViewerTest, FileMissingHereIsReadFromTheNextDirectoryThatHasIt) {
  const std::filesystem::path elsewhere =
      std::filesystem::path(::testing::TempDir()) / "gridpuck-viewer-elsewhere";
  std::filesystem::create_directories(elsewhere);
  {
    // The inner block closes the stream, so the text is on the disk before the viewer looks for
    // it. This is a real file, unlike those of put_doc.
    std::ofstream out(elsewhere / "GRIDPUCK.DOC", std::ios::binary);
    out << "FROM BESIDE THE PROGRAM\n";
  }
  key(key::kEsc);
  bool ready = false;
  // The second directory does not exist, which shows that the search goes on past it to the third.
  show_instructions(
      canvas, input, random,
      {platform.current_directory(), {"", "/nonexistent-gridpuck-dir", elsewhere.string()}}, ready);
  ASSERT_EQ(platform.waits.size(), 1u);
  EXPECT_EQ(platform.waits[0][1], padded("FROM BESIDE THE PROGRAM"));

  // The current directory comes first.
  put_doc("FROM HERE\n");
  // The platform adds to waits across runs, so the page of the first run has to go before the
  // second is checked.
  platform.waits.clear();
  key(key::kEsc);
  show_instructions(canvas, input, random, {platform.current_directory(), {"", elsewhere.string()}},
                    ready);
  ASSERT_EQ(platform.waits.size(), 1u);
  EXPECT_EQ(platform.waits[0][1], padded("FROM HERE"));
  std::filesystem::remove_all(elsewhere);
}

TEST(InstructionsDirectories, CurrentDirectoryThenTheInstalledDataDirectoryThenBesideTheProgram) {
  const std::vector<std::string> directories = instructions_directories();
  ASSERT_EQ(directories.size(), 3u);
  EXPECT_EQ(directories[0], "");
  const std::filesystem::path program_dir = std::filesystem::path(directories[2]);
  // lexically_normal works on the path's text alone: /opt/bin/../share/gridpuck becomes
  // /opt/share/gridpuck. The data directory therefore need not exist for this check.
  EXPECT_EQ(std::filesystem::path(directories[1]),
            (program_dir / "../share/gridpuck").lexically_normal());
  // The build puts a copy beside its programs, this test program among them.
  EXPECT_TRUE(std::filesystem::exists(program_dir / "GRIDPUCK.DOC")) << directories[2];
  // The source tree the program was built from is not among them.
  for (const std::string& directory : directories) {
    EXPECT_NE(std::filesystem::path(directory), std::filesystem::path(GRIDPUCK_SOURCE_DIR));
  }
}

TEST(SplitLines, LastLineWithoutLineEndCountsAndEmptyTextHasNone) {
  EXPECT_TRUE(split_lines("").empty());
  EXPECT_EQ(split_lines("A\nB"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(split_lines("A\r\n\r\nB\n"), (std::vector<std::string>{"A", "", "B"}));
  // A lone line end makes one empty line, whereas the empty text above makes none.
  EXPECT_EQ(split_lines("\n"), (std::vector<std::string>{""}));
}

// ---------------------------------------------------------------- screen snapshots

TEST(ScreenSnapshot, HeaderThenCharacterAndAttributePerCell) {
  TextScreen screen;
  fill_with_pattern(screen);
  const ScreenSnapshot snap = save_screen_rect(screen, 1, 1, 22, 80);
  // 22 rows of 80 cells at two bytes each are 3520 bytes; the format takes 4 more, two of them
  // before the cells. Those two hold the width and the height, each less one: 79 and 21.
  ASSERT_EQ(snap.bytes.size(), 3524u);
  EXPECT_EQ(snap.bytes[0], 79);
  EXPECT_EQ(snap.bytes[1], 21);
  EXPECT_EQ(snap.bytes[2], screen.cell(1, 1).ch);
  EXPECT_EQ(snap.bytes[3], screen.cell(1, 1).attr);
  // Cells are stored row by row. Three full rows and four cells come before this one, 244 cells,
  // so its character is at byte 490.
  const std::size_t at = 2 + 2 * (3 * 80 + 4);  // row 4, column 5
  EXPECT_EQ(snap.bytes[at], screen.cell(4, 5).ch);
  EXPECT_EQ(snap.bytes[at + 1], screen.cell(4, 5).attr);
}

TEST(ScreenSnapshot, RestoreAtAnotherPlaceKeepsCursorAndColours) {
  TextScreen screen;
  fill_with_pattern(screen);
  const ScreenSnapshot snap = save_screen_rect(screen, 2, 3, 4, 6);  // 3 rows, 4 columns
  TextScreen target;
  // Sets a cursor position and colours that the restore could disturb, so that the checks at the
  // end mean something.
  target.locate(9, 9);
  target.color(20, 3);
  ASSERT_TRUE(restore_screen_rect(target, 10, 20, snap));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(target.cell(10 + r, 20 + c), screen.cell(2 + r, 3 + c));
  // The cells just below and just right of the restored 3 by 4 area must still be blank, so the
  // copy did not run over its edges.
  EXPECT_EQ(target.cell(13, 20), Cell{});
  EXPECT_EQ(target.cell(10, 24), Cell{});
  EXPECT_EQ(target.cursor_row(), 9);
  EXPECT_EQ(target.foreground(), 20);
  EXPECT_EQ(target.background(), 3);
}

TEST(ScreenSnapshot, DamagedOrEmptySnapshotIsRefusedAndTouchesNothing) {
  TextScreen screen;
  fill_with_pattern(screen);
  ScreenSnapshot snap = save_screen_rect(screen, 1, 1, 22, 80);
  // The header still announces 22 rows of 80, but the cells for them are gone, so the size must be
  // checked before any cell is written.
  snap.bytes.resize(100);
  TextScreen target;
  EXPECT_FALSE(restore_screen_rect(target, 1, 1, snap));
  EXPECT_FALSE(restore_screen_rect(target, 1, 1, ScreenSnapshot{}));
  // Version 0 shows that nothing was drawn at all, not merely that the cells look the same.
  EXPECT_EQ(target.grid().version(), 0u);
}

TEST(ScreenSnapshot, RectangleOffTheScreenGivesAnEmptySnapshot) {
  TextScreen screen;
  // The three cases are a top row of 0, a bottom row past 25, and a bottom row above the top one.
  EXPECT_TRUE(save_screen_rect(screen, 0, 1, 22, 80).bytes.empty());
  EXPECT_TRUE(save_screen_rect(screen, 1, 1, 26, 80).bytes.empty());
  EXPECT_TRUE(save_screen_rect(screen, 5, 1, 4, 80).bytes.empty());
}

}  // namespace
}  // namespace gp::test
