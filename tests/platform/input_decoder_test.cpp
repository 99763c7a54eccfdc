#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/platform.h"

namespace gp {
namespace {

// All keys the bytes give once every delay has passed.
std::vector<std::string> keys_of(std::string_view bytes) {
  InputDecoder decoder;
  decoder.feed(bytes, 0.0);
  std::vector<std::string> keys;
  while (auto event = decoder.next(1.0)) {
    if (!event->key.empty())
      keys.push_back(describe_key(event->key));
    else
      keys.push_back("mouse");
  }
  return keys;
}

struct KeyCase {
  const char* bytes;
  const char* key;
};

class KeyForms : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyForms, DecodeToThePcKey) {
  EXPECT_EQ(keys_of(GetParam().bytes), std::vector<std::string>{GetParam().key})
      << "bytes: " << ::testing::PrintToString(std::string(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyForms,
    ::testing::Values(
        // F1..F4: xterm (SS3), VT220/rxvt (tilde), Linux console, xterm with modifiers
        KeyCase{"\x1bOP", "F1"}, KeyCase{"\x1bOQ", "F2"}, KeyCase{"\x1bOR", "F3"},
        KeyCase{"\x1bOS", "F4"}, KeyCase{"\x1b[11~", "F1"}, KeyCase{"\x1b[12~", "F2"},
        KeyCase{"\x1b[13~", "F3"}, KeyCase{"\x1b[14~", "F4"}, KeyCase{"\x1b[15~", "F5"},
        KeyCase{"\x1b[[A", "F1"}, KeyCase{"\x1b[[B", "F2"}, KeyCase{"\x1b[[C", "F3"},
        KeyCase{"\x1b[[D", "F4"}, KeyCase{"\x1b[[E", "F5"}, KeyCase{"\x1b[1;2P", "F1"},
        KeyCase{"\x1bO2Q", "F2"}, KeyCase{"\x1b[15;5~", "F5"},
        // F6..F10
        KeyCase{"\x1b[17~", "F6"}, KeyCase{"\x1b[18~", "F7"}, KeyCase{"\x1b[19~", "F8"},
        KeyCase{"\x1b[20~", "F9"}, KeyCase{"\x1b[21~", "F10"},
        // arrows, normal and application mode, with modifiers
        KeyCase{"\x1b[A", "Up"}, KeyCase{"\x1b[B", "Down"}, KeyCase{"\x1b[C", "Right"},
        KeyCase{"\x1b[D", "Left"}, KeyCase{"\x1bOA", "Up"}, KeyCase{"\x1bOD", "Left"},
        KeyCase{"\x1b[1;5A", "Up"},
        // the editing keys in their xterm, VT220 and rxvt forms
        KeyCase{"\x1b[H", "Home"}, KeyCase{"\x1b[1~", "Home"}, KeyCase{"\x1b[7~", "Home"},
        KeyCase{"\x1bOH", "Home"}, KeyCase{"\x1b[F", "End"}, KeyCase{"\x1b[4~", "End"},
        KeyCase{"\x1b[8~", "End"}, KeyCase{"\x1b[5~", "PgUp"}, KeyCase{"\x1b[6~", "PgDn"},
        KeyCase{"\x1b[2~", "Ins"}, KeyCase{"\x1b[3~", "Del"},
        // plain keys
        KeyCase{"\r", "Enter"}, KeyCase{"\n", "Enter"}, KeyCase{"\x7f", "Backspace"},
        KeyCase{"\b", "Backspace"}, KeyCase{"\x04", "Ctrl+D"}, KeyCase{"\x03", "Ctrl+C"},
        KeyCase{"a", "'a'"}, KeyCase{"\x1bOp", "'0'"}, KeyCase{"\x1bOM", "Enter"},
        // Alt+digit
        KeyCase{"\x1b"
                "1",
                "F1"},
        KeyCase{"\x1b"
                "9",
                "F9"},
        KeyCase{"\x1b"
                "0",
                "F10"},
        // a lone Esc once its delay is over
        KeyCase{"\x1b", "Esc"}));

TEST(InputDecoder, UnknownSequencesAndTheWheelAreDroppedMotionIsAMouseReport) {
  EXPECT_EQ(keys_of("\x1b[99~x"), std::vector<std::string>{"'x'"});
  EXPECT_EQ(keys_of("\x1b[<64;10;5M\x1b[<35;10;5M"
                    "y"),
            (std::vector<std::string>{"mouse", "'y'"}));
  // A move without a button (any-event tracking) and a drag with the left one held, in the
  // SGR and the X10 forms: positions only, no press or release.
  for (std::string_view move : {"\x1b[<35;10;5M", "\x1b[<32;10;5M",
                                "\x1b[M"
                                "C*%"}) {
    const auto report = mouse_of_sequence(move);
    ASSERT_TRUE(report) << move;
    EXPECT_EQ(*report, (MouseReport{-1, false, 5, 10, true})) << move;
  }
}

TEST(InputDecoder, EscWaitsForItsDelayThenComesAlone) {
  InputDecoder d;
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.next(10.02));  // a sequence or a digit may still follow
  auto e = d.next(10.051);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, key::kEsc);
}

TEST(InputDecoder, DigitAfterTheEscDelayStaysEscAndDigit) {
  InputDecoder d;
  d.feed("\x1b", 10.0);
  d.feed("5", 10.08);
  EXPECT_EQ(d.next(10.1)->key, key::kEsc);
  EXPECT_EQ(d.next(10.1)->key, Key('5'));
  EXPECT_FALSE(d.next(10.1));
}

TEST(InputDecoder, DigitWithinTheEscDelayIsAFunctionKey) {
  InputDecoder d;
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.next(10.01));
  d.feed("3", 10.04);
  EXPECT_EQ(d.next(10.04)->key, key::function(3));
}

TEST(InputDecoder, SplitSequenceIsJoinedAndEscEscIsTwoEscs) {
  InputDecoder d;
  d.feed("\x1b[", 1.0);
  EXPECT_FALSE(d.next(1.01));
  d.feed("1", 1.02);
  EXPECT_FALSE(d.next(1.02));
  d.feed("5~", 1.03);
  EXPECT_EQ(d.next(1.03)->key, key::function(5));
  EXPECT_EQ(keys_of("\x1b\x1b"), (std::vector<std::string>{"Esc", "Esc"}));
  EXPECT_EQ(keys_of("\x1bx"), (std::vector<std::string>{"Esc", "'x'"}));
}

TEST(InputDecoder, TerminalSequencesFromItsDescriptionWin) {
  InputDecoder d;
  d.add_sequence("\x1b[Z", key::function(10));  // an odd terminal's F10
  d.feed("\x1b[Z", 0);
  EXPECT_EQ(d.next(0)->key, key::kF10);
}

TEST(InputDecoder, Utf8InputGivesItsCp437Character) {
  EXPECT_EQ(keys_of("\xc3\xa9"), std::vector<std::string>{"char 130"});  // e acute
  EXPECT_EQ(keys_of("\xe2\x82\xac"
                    "z"),
            std::vector<std::string>{"'z'"});  // no euro in CP437
}

TEST(InputDecoder, MouseReportsSgrAndX10) {
  InputDecoder d;
  d.feed("\x1b[<0;12;25M\x1b[<0;14;24m\x1b[M !!\x1b[M#\"\"", 0);
  std::vector<MouseReport> reports;
  while (auto e = d.next(1)) reports.push_back(*e->mouse);
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[0], (MouseReport{0, true, 25, 12}));
  EXPECT_EQ(reports[1], (MouseReport{0, false, 24, 14}));
  EXPECT_EQ(reports[2], (MouseReport{0, true, 1, 1}));
  EXPECT_EQ(reports[3], (MouseReport{-1, false, 2, 2}));
}

}  // namespace
}  // namespace gp
