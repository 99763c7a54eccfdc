/*
 * Checks how compose_frame lays a text model of 80 columns by 25 rows onto a terminal of a given
 * size, and how the glyph table picks each cell's character. The fixture fills a screen with
 * colour 7 on 1 and prints a word; a test then changes the model or the extras, composes a frame
 * and compares its cells. The model counts rows and columns from 1 and the frame from 0, so
 * locate(5, 10) is read back at f.at(4, 9).
 */
#include "platform/frame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace gp::test {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_CTYPE, "C.UTF-8");  // wcwidth must know the glyphs
    // Made after the locale is set, since wcwidth answers by the LC_CTYPE in force when it is
    // called.
    utf8 = make_glyph_table(true);
    screen.color(7, 1);
    screen.clear();
    screen.print("HELLO");
  }
  // The locale belongs to the whole process, unlike the screen and the table, which are new for
  // each test.
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
  TextScreen screen;
  GlyphTable utf8;
};

TEST_F(FrameTest, EveryCp437GlyphIsOneColumnWideInUtf8) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const GlyphTable table = make_glyph_table(true);
  for (int ch : {1, 2, 4, 16, 17, 24, 25, 26, 27, 28, 29, 30, 31, 219, 240})
    EXPECT_EQ(table.glyph[ch], cp437_to_unicode(static_cast<std::uint8_t>(ch))) << ch;
  EXPECT_EQ(table.glyph[1], U'\u263A');  // the faces without an emoji selector
  EXPECT_EQ(table.glyph[2], U'\u263B');
  // No code may be marked solid here: with UTF-8 the blocks keep their own glyphs.
  for (int ch = 0; ch < 256; ++ch) EXPECT_FALSE(table.solid[ch]) << ch;
}

TEST_F(FrameTest, WithoutUtf8BlocksBecomeBlanksInTheirOwnColour) {
  const GlyphTable ascii = make_glyph_table(false);
  screen.locate(2, 1);
  screen.color(4, 7);
  screen.put_char(219);
  screen.put_char(240);
  const Frame f = compose_frame(screen, 25, 80, ascii, {});
  // A full block shows only its foreground, so 219 in 4 on 7 becomes a space with 4 as both
  // colours.
  EXPECT_EQ(f.at(1, 0), (PresentedCell{U' ', 4, 4, false}));
  EXPECT_EQ(f.at(1, 1).ch, U'=');
  for (int ch = 0; ch < 256; ++ch) {
    EXPECT_GE(ascii.glyph[ch], 32u) << ch;
    EXPECT_LT(ascii.glyph[ch], 127u) << ch;
  }
}

TEST_F(FrameTest, LargerTerminalGetsTheBorderColourOnTheMargins) {
  screen.set_border(4);
  const Frame f = compose_frame(screen, 30, 100, utf8, {});
  EXPECT_FALSE(f.too_small);
  EXPECT_EQ(f.at(0, 0), (PresentedCell{U'H', 7, 1, false}));
  // The model sits at the top left, not centred: it fills rows 0 to 24 and columns 0 to 79, so
  // column 80 and row 29 are margin, while (24, 79) is still the model's.
  EXPECT_EQ(f.at(0, 80).bg, 4);
  EXPECT_EQ(f.at(29, 0).bg, 4);
  EXPECT_EQ(f.at(24, 79).bg, 1);
}

// The notice at xterm's default size gave no way out: it says the size and how to go on.
TEST_F(FrameTest, TooSmallNoticeSaysTheSizeAndTheWayOut) {
  // One row short is enough for the notice. The call takes rows first, but the notice names
  // columns first: 24, 80 reads as 80x24.
  const Frame small = compose_frame(screen, 24, 80, utf8, {});
  std::vector<std::u32string> shown;
  for (int r = 0; r < small.rows; ++r)
    if (small.row_text(r) != std::u32string(80, U' ')) shown.push_back(small.row_text(r));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find(U"GRIDPUCK needs at least 80 columns and 25 rows"), std::u32string::npos);
  EXPECT_NE(shown[1].find(U"(this terminal is 80x24):"), std::u32string::npos);
  EXPECT_NE(shown[2].find(U"resize to 80x25, or press Ctrl+C to save and quit"),
            std::u32string::npos);
  // Narrow: every word is there, wrapped.
  const Frame narrow = compose_frame(screen, 12, 20, utf8, {});
  std::u32string all;
  for (int r = 0; r < narrow.rows; ++r) all += narrow.row_text(r);
  for (const char32_t* word : {U"20x12", U"Ctrl+C", U"quit"})
    EXPECT_NE(all.find(word), std::u32string::npos) << all.size();
}

TEST_F(FrameTest, TooSmallShowsTheNoticeAndBigEnoughShowsTheModelAgain) {
  const Frame small = compose_frame(screen, 24, 80, utf8, {});
  EXPECT_TRUE(small.too_small);
  EXPECT_FALSE(small.cursor_visible);
  bool found = false;
  for (int r = 0; r < small.rows; ++r)
    found |= small.row_text(r).find(U"needs at least 80 columns") != std::u32string::npos;
  EXPECT_TRUE(found);
  // The notice wraps on a narrow terminal instead of being cut.
  const Frame narrow = compose_frame(screen, 10, 20, utf8, {});
  std::u32string all;
  for (int r = 0; r < narrow.rows; ++r) all += narrow.row_text(r);
  EXPECT_NE(all.find(U"80 columns"), std::u32string::npos);
  // Even with no room for a word, the frame keeps one cell for each place on the terminal.
  EXPECT_EQ(compose_frame(screen, 1, 1, utf8, {}).cells.size(), 1u);
  // Back to 80 x 25: exactly the model, nothing lost while it was small.
  screen.locate(3, 3);
  screen.print("WRITTEN WHILE SMALL");
  const Frame big = compose_frame(screen, 25, 80, utf8, {});
  EXPECT_FALSE(big.too_small);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      ASSERT_EQ(big.at(r, c).ch, utf8.glyph[screen.cell(r + 1, c + 1).ch]) << r << "," << c;
  EXPECT_EQ(big.cursor_row, screen.cursor_row() - 1);
  EXPECT_EQ(big.cursor_col, screen.cursor_col() - 1);
}

TEST_F(FrameTest, MouseCursorIsABrightWhiteDiamondOnTheCellsBackground) {
  screen.locate(5, 10);
  screen.color(0, 3);
  screen.print("X");
  FrameExtras extras;
  // The pointer is drawn into the frame alone, with the model's 1-based position.
  extras.mouse_shown = true;
  extras.mouse_row = 5;
  extras.mouse_col = 10;
  const Frame f = compose_frame(screen, 25, 80, utf8, extras);
  EXPECT_EQ(f.at(4, 9), (PresentedCell{U'\u2666', 15, 3, false}));
  EXPECT_EQ(screen.cell(5, 10).ch, 'X');  // the model is untouched
  extras.mouse_shown = false;
  EXPECT_EQ(compose_frame(screen, 25, 80, utf8, extras).at(4, 9).ch, U'X');
}

TEST_F(FrameTest, BlinkingCellsBlinkThemselvesOrAreBlankedInTheHiddenHalf) {
  screen.locate(1, 1);
  // 31 is 16 for blinking plus colour 15, so the frame reports 15 and a separate flag.
  screen.color(31, 4);
  screen.print("Q");
  FrameExtras extras;
  EXPECT_TRUE(compose_frame(screen, 25, 80, utf8, extras).at(0, 0).blink);
  extras.terminal_blinks = false;
  EXPECT_EQ(compose_frame(screen, 25, 80, utf8, extras).at(0, 0),
            (PresentedCell{U'Q', 15, 4, false}));
  // Where the terminal cannot blink, the flag stays false and the hidden half shows a space in the
  // background colour, 4 on 4.
  extras.blink_hidden = true;
  EXPECT_EQ(compose_frame(screen, 25, 80, utf8, extras).at(0, 0),
            (PresentedCell{U' ', 4, 4, false}));
}

}  // namespace
}  // namespace gp::test
