// The instructions text that ships with the game: plain ASCII that fits the window, and a
// description of everything the player can do.
#include <gtest/gtest.h>

#include <string>

#include "host_io.h"
#include "viewer/instructions_viewer.h"

namespace gp::test {
namespace {

// The function-local static reads the file on the first call and keeps it until the test program
// ends, so the tests share one copy and the returned reference stays valid.
const std::string& shipped_doc() {
  static const std::string text = read_text(std::string(GRIDPUCK_SOURCE_DIR) + "/GRIDPUCK.DOC");
  return text;
}

TEST(InstructionsFile, PlainAsciiLinesOfAtMostEightyCharactersWithoutTabs) {
  const std::vector<std::string> lines = split_lines(shipped_doc());
  // Stops here on an empty or cut-off text, for which the loop below would pass with next to
  // nothing checked.
  ASSERT_GT(lines.size(), 100u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    EXPECT_LE(line.size(), 80u) << "line " << i + 1;
    // Where char is signed, a byte above 127 is negative and fails the lower bound; where it is
    // unsigned, it fails the upper one. A tab, 9, fails the lower bound either way.
    for (char c : line)
      EXPECT_TRUE(c >= 32 && c < 127) << "line " << i + 1 << " has character " << int(c);
  }
}

TEST(InstructionsFile, EveryPageStartsWithItsHeading) {
  // The text is laid out one topic per 20-line page of the viewer: a page's first line is
  // its heading, never a blank line or the middle of a paragraph.
  const std::vector<std::string> lines = split_lines(shipped_doc());
  // The last page has to be filled up to 20 lines too. A line added to or removed from one page
  // moves all later headings, and this remainder shows it first.
  ASSERT_EQ(lines.size() % 20, 0u);
  for (std::size_t first = 20; first < lines.size(); first += 20) {
    ASSERT_FALSE(lines[first].empty()) << "page starting at line " << first + 1;
    EXPECT_NE(lines[first][0], ' ') << "page starting at line " << first + 1;
  }
}

TEST(InstructionsFile, DescribesEveryKeySwitchAndFile) {
  const std::string& doc = shipped_doc();
  // The space after each key name matters: "F1 " is not found inside "F10 ", so the entry for F10
  // cannot stand in for a missing F1.
  for (const char* needed : {"F1 ",
                             "F2 ",
                             "F3 ",
                             "F4 ",
                             "F5 ",
                             "F6 ",
                             "F7 ",
                             "F8 ",
                             "F9 ",
                             "F10 ",
                             "Up ",
                             "Down",
                             "Esc",
                             "Alt+1 = F1",
                             "Alt+0 = F10",
                             "50 milliseconds",
                             "legend on rows 24 and 25",
                             "Ctrl+C",
                             "YOUR MOVE? ",
                             " PUCK: ",
                             "R or F",
                             "Q or X",
                             "D        offer a draw",
                             "!        \"ABORT GAME AND START ANOTHER",
                             "M   monochrome",
                             "C   colour",
                             "S   silent",
                             "D   no mouse",
                             "A   alternative",
                             "GRIDPUCK.SCR",
                             "GRIDPUCK.SET",
                             "GRIDPUCK.TMP",
                             "GRIDPUCK.DOC",
                             "HOCKEY MODE",
                             "BACKWARD SLAPS",
                             "DIFFICULTY LEVEL",
                             "DRAW IN",
                             "goalie",
                             "defender",
                             "attacker",
                             "home row"}) {
    EXPECT_NE(doc.find(needed), std::string::npos) << "missing: " << needed;
  }
}

TEST(InstructionsFile, QuestionsBeforeAGameAreListedInTheOrderTheGameAsksThem) {
  // The order of the first game's questions, as the real program asks them in a terminal.
  const std::string& doc = shipped_doc();
  const std::size_t page = doc.find("THE QUESTIONS BEFORE A GAME");
  ASSERT_NE(page, std::string::npos);
  // Each search starts where the previous question was found, so a question that stands only
  // before its predecessor is not found and the test fails. Starting at the page heading keeps
  // earlier mentions in the text from counting.
  std::size_t at = page;
  for (const char* question : {"NO. OF BOARD COLS", "ALLOW COMPUTER TO OFFER DRAWS",
                               "WHITE HOME ROW AT BOTTOM", "HOCKEY MODE", "WHITE: 3 ATTACKERS",
                               "BLACK: 3 ATTACKERS", "BACKWARD SLAPS", "DIFFICULTY LEVEL"}) {
    const std::size_t next = doc.find(question, at);
    ASSERT_NE(next, std::string::npos) << question << " missing or out of order";
    at = next;
  }
}

TEST(InstructionsFile, PauseKeysNameBothThingsThePauseDoes) {
  const std::string& doc = shipped_doc();
  const std::size_t page = doc.find("THE FUNCTION KEYS");
  const std::size_t end = doc.find("OTHER WAYS TO PRESS A FUNCTION KEY");
  // A missing first heading gives npos, the largest value of its type, so this comparison fails
  // before substr could throw on it.
  ASSERT_LT(page, end);
  const std::string keys = doc.substr(page, end - page);
  // Both phrases are looked for only in the cut-out section, so the same words elsewhere in the
  // text do not count.
  EXPECT_NE(keys.find("least time the computer"), std::string::npos);
  EXPECT_NE(keys.find("how long its move stays readable"), std::string::npos);
}

TEST(InstructionsFile, BuildPutsTheSameTextBesideTheProgram) {
  EXPECT_EQ(read_text(std::string(GRIDPUCK_BINARY_DIR) + "/GRIDPUCK.DOC"), shipped_doc());
}

}  // namespace
}  // namespace gp::test
